#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZBufferTestSupport.h"
#include "tests/cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParamTestHelper.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using orvbtest::FillFullSet;
using orvbtest::ScalarMember;
using orvbtest::ScalarMembers;

namespace {

const double kIdentity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

void ExpectMatrix(const double* actual, const double* expected, const char* name) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(actual[i], expected[i]) << name << "[" << i << "]";
}

void ExpectDefaultNonlinear(const OrvZColorNonlinear& n, const char* name) {
  const double env[5] = {100.0, 65535.0, 1.0, 1.0, 1.0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(n.m_dEnv[i], env[i]) << name;
  for (const OrvZCnvPolyLine& curve : n.m_Curve) EXPECT_EQ(curve.PointCount, 0) << name;
}

bool SameCurve(const OrvZCnvPolyLine& a, const OrvZCnvPolyLine& b) {
  if (a.PointCount != b.PointCount) return false;
  for (int i = 0; i < a.PointCount; ++i) {
    if (a.Points[i].x != b.Points[i].x || a.Points[i].y != b.Points[i].y) return false;
  }
  return a.PointsKey == b.PointsKey && a.ContentKey == b.ContentKey;
}

bool SameNonlinear(const OrvZColorNonlinear& a, const OrvZColorNonlinear& b) {
  for (int i = 0; i < 3; ++i) {
    if (!SameCurve(a.m_Curve[i], b.m_Curve[i])) return false;
  }
  return std::memcmp(a.m_dEnv, b.m_dEnv, sizeof a.m_dEnv) == 0;
}

bool SameVectors(const OrvZBuffer<_ORVZVECTOR3>& a, const OrvZBuffer<_ORVZVECTOR3>& b) {
  if (a.UsedOrCount() != b.UsedOrCount()) return false;
  return a.UsedOrCount() == 0 ||
         std::memcmp(a.m_pData, b.m_pData, sizeof(_ORVZVECTOR3) * static_cast<size_t>(a.UsedOrCount())) == 0;
}

bool SameMatrixN(const OrvZMatrixN& a, const OrvZMatrixN& b) {
  if (a.Rows != b.Rows) return false;
  for (int r = 0; r < a.Rows; ++r) {
    if (a.RowData[r].Count != b.RowData[r].Count) return false;
    for (int c = 0; c < a.RowData[r].Count; ++c) {
      if (a.RowData[r].Data[c] != b.RowData[r].Data[c]) return false;
    }
  }
  return true;
}

const OrvZObjContents* Held(const OrvZObjContainerBase& container) { return container.m_pContents.load(); }

// Every member of `copy` equals that of `source`, apart from the multi-image container and the
// first partial-correction list's flag, which the caller checks. Deep members must not share
// storage with the source.
void ExpectMemberForMember(const OrvBRawReadParam& copy, const OrvBRawReadParam& source) {
  for (const ScalarMember& m : ScalarMembers()) {
    if (std::strcmp(m.name, "m_bPCParamListFlag") == 0) continue;
    EXPECT_EQ(m.get(copy), m.get(source)) << m.name;
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameCurve(copy.m_ShadingCurve[i], source.m_ShadingCurve[i])) << i;
  EXPECT_TRUE(SameNonlinear(copy.m_BrightnessNonlinear, source.m_BrightnessNonlinear));
  ExpectMatrix(copy.m_Matrix, source.m_Matrix, "m_Matrix");
  EXPECT_TRUE(copy.m_MapData == source.m_MapData);
  EXPECT_TRUE(copy.m_MapData.GetKey() == source.m_MapData.GetKey());
  EXPECT_TRUE(SameNonlinear(copy.m_NonLinear, source.m_NonLinear));
  ExpectMatrix(copy.m_SatMatrix, source.m_SatMatrix, "m_SatMatrix");
  ExpectMatrix(copy.m_MixerMatrix, source.m_MixerMatrix, "m_MixerMatrix");
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(copy.m_ToneTable[t].m_lCount, OrvBRawReadParam::TONE_TABLE_SIZE);
    EXPECT_NE(copy.m_ToneTable[t].m_pData, source.m_ToneTable[t].m_pData);
    EXPECT_EQ(std::memcmp(copy.m_ToneTable[t].m_pData, source.m_ToneTable[t].m_pData, 2 * 4088), 0) << t;
  }
  EXPECT_EQ(std::memcmp(copy.m_GPChannelLevel, source.m_GPChannelLevel, sizeof copy.m_GPChannelLevel), 0);
  EXPECT_EQ(std::memcmp(copy.m_GPArea, source.m_GPArea, sizeof copy.m_GPArea), 0);
  EXPECT_TRUE(SameCurve(copy.m_ToneCurve, source.m_ToneCurve));
  EXPECT_TRUE(SameNonlinear(copy.m_ToneNonlinear, source.m_ToneNonlinear));
  EXPECT_TRUE(SameCurve(copy.m_DistortionCurve, source.m_DistortionCurve));
  EXPECT_TRUE(SameCurve(copy.m_RBCurveR, source.m_RBCurveR));
  EXPECT_TRUE(SameCurve(copy.m_RBCurveB, source.m_RBCurveB));
  EXPECT_STREQ(copy.m_LensName.GetString(), source.m_LensName.GetString());
  EXPECT_EQ(copy.m_LensName.GetCodePage(), source.m_LensName.GetCodePage());
  EXPECT_EQ(Held(copy.m_LensProfileData), Held(source.m_LensProfileData));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameCurve(copy.m_UToneCurve[i], source.m_UToneCurve[i])) << i;
  EXPECT_TRUE(SameCurve(copy.m_UToneCurveL, source.m_UToneCurveL));
  EXPECT_EQ(std::memcmp(copy.m_OBValue, source.m_OBValue, sizeof copy.m_OBValue), 0);
  EXPECT_EQ(std::memcmp(copy.m_ID3Ds, source.m_ID3Ds, sizeof copy.m_ID3Ds), 0);
  EXPECT_EQ(std::memcmp(copy.m_RA_PersCorrPoint, source.m_RA_PersCorrPoint, sizeof copy.m_RA_PersCorrPoint), 0);
  EXPECT_EQ(std::memcmp(copy.m_RA_PersCorrHVPoint, source.m_RA_PersCorrHVPoint, sizeof copy.m_RA_PersCorrHVPoint), 0);
  const OrvZBuffer<_ORVZVECTOR3>* mine[6] = {&copy.m_FCCSrc, &copy.m_FCCDst, &copy.m_CCTSrc,
                                             &copy.m_CCTDst, &copy.m_LESrc,  &copy.m_LEDst};
  const OrvZBuffer<_ORVZVECTOR3>* theirs[6] = {&source.m_FCCSrc, &source.m_FCCDst, &source.m_CCTSrc,
                                               &source.m_CCTDst, &source.m_LESrc,  &source.m_LEDst};
  for (int b = 0; b < 6; ++b) {
    EXPECT_TRUE(SameVectors(*mine[b], *theirs[b])) << b;
    EXPECT_NE(mine[b]->m_pData, theirs[b]->m_pData) << b;
  }
  ExpectMatrix(copy.m_Sensor2sRGB, source.m_Sensor2sRGB, "m_Sensor2sRGB");
  EXPECT_TRUE(copy.m_RectList == source.m_RectList);
  EXPECT_EQ(Held(copy.m_PixelCopyData), Held(source.m_PixelCopyData));
  // The pixel-copy holder is a holder of its own that shares the set.
  ASSERT_NE(copy.m_PixelCopyParam.m_pObject, nullptr);
  EXPECT_NE(copy.m_PixelCopyParam.m_pObject, source.m_PixelCopyParam.m_pObject);
  EXPECT_EQ(copy.m_PixelCopyParam->GetSet(), source.m_PixelCopyParam->GetSet());
  ExpectMatrix(copy.m_OFMatrix, source.m_OFMatrix, "m_OFMatrix");
  EXPECT_TRUE(SameMatrixN(copy.m_MultiAreaWBR, source.m_MultiAreaWBR));
  EXPECT_TRUE(SameMatrixN(copy.m_MultiAreaWBB, source.m_MultiAreaWBB));
  EXPECT_EQ(copy.m_SensorSize[0], source.m_SensorSize[0]);
  EXPECT_EQ(copy.m_SensorSize[1], source.m_SensorSize[1]);
  EXPECT_EQ(copy.m_SensorPixelSize[0], source.m_SensorPixelSize[0]);
  EXPECT_EQ(copy.m_SensorPixelSize[1], source.m_SensorPixelSize[1]);
  ASSERT_EQ(copy.m_SensorRangeData.m_lCount, source.m_SensorRangeData.m_lCount);
  EXPECT_NE(copy.m_SensorRangeData.m_pData, source.m_SensorRangeData.m_pData);
  for (int i = 0; i < source.m_SensorRangeData.m_lCount; ++i) {
    const auto& a = copy.m_SensorRangeData.m_pData[i];
    const auto& b = source.m_SensorRangeData.m_pData[i];
    EXPECT_EQ(a.Low, b.Low);
    EXPECT_EQ(a.High, b.High);
    EXPECT_EQ(a.Count, b.Count);
    ASSERT_EQ(a.Pairs.m_lCount, b.Pairs.m_lCount);
    EXPECT_NE(a.Pairs.m_pData, b.Pairs.m_pData);
    for (int k = 0; k < b.Pairs.m_lCount; ++k) EXPECT_TRUE(a.Pairs.m_pData[k] == b.Pairs.m_pData[k]);
  }
  EXPECT_EQ(copy.m_ExtraValues[0], source.m_ExtraValues[0]);
  EXPECT_EQ(copy.m_ExtraValues[1], source.m_ExtraValues[1]);
  EXPECT_TRUE(copy.m_PCParamList == source.m_PCParamList);
  EXPECT_TRUE(copy.m_PCParamList2 == source.m_PCParamList2);
  EXPECT_TRUE(copy == source);
}

}  // namespace

// ---- defaults --------------------------------------------------------------------------------------

TEST(OrvBRawReadParamTest, EveryScalarMemberStartsAtItsDefault) {
  const OrvBRawReadParam p;
  for (const ScalarMember& m : ScalarMembers()) EXPECT_EQ(m.get(p), m.defaultValue) << m.name;
}

TEST(OrvBRawReadParamTest, MatricesTablesCurvesAndContainersStartAtTheirDefaults) {
  const OrvBRawReadParam p;
  ExpectMatrix(p.m_Matrix, kIdentity, "m_Matrix");
  ExpectMatrix(p.m_SatMatrix, kIdentity, "m_SatMatrix");
  ExpectMatrix(p.m_MixerMatrix, kIdentity, "m_MixerMatrix");
  ExpectMatrix(p.m_OFMatrix, kIdentity, "m_OFMatrix");
  const double zeros[9] = {};
  ExpectMatrix(p.m_Sensor2sRGB, zeros, "m_Sensor2sRGB");
  for (const OrvZBuffer<uint16_t>& table : p.m_ToneTable) {
    ASSERT_EQ(table.m_lCount, 4088);
    for (int i = 0; i < 4088; ++i) ASSERT_EQ(table.m_pData[i], 0) << i;
  }
  ExpectDefaultNonlinear(p.m_BrightnessNonlinear, "m_BrightnessNonlinear");
  ExpectDefaultNonlinear(p.m_NonLinear, "m_NonLinear");
  ExpectDefaultNonlinear(p.m_ToneNonlinear, "m_ToneNonlinear");
  const OrvZCnvPolyLine* curves[] = {&p.m_ShadingCurve[0], &p.m_ShadingCurve[1], &p.m_ShadingCurve[2],
                                     &p.m_ToneCurve,       &p.m_DistortionCurve, &p.m_RBCurveR,
                                     &p.m_RBCurveB,        &p.m_UToneCurve[0],   &p.m_UToneCurve[1],
                                     &p.m_UToneCurve[2],   &p.m_UToneCurve[3],   &p.m_UToneCurveL};
  for (const OrvZCnvPolyLine* curve : curves) EXPECT_EQ(curve->PointCount, 0);
  EXPECT_EQ(p.m_MapData.GetCount(), 0);
  EXPECT_EQ(p.m_MapData.Key.m_key1.m_ulKey, 0u);
  EXPECT_EQ(p.m_MapData.Key.m_key2.m_ulKey, 0u);
  EXPECT_TRUE(p.m_LensName.IsEmpty());
  EXPECT_EQ(p.m_LensName.GetCodePage(), OrvZString::GetDefaultCodePage());
  EXPECT_EQ(Held(p.m_LensProfileData), nullptr);
  EXPECT_EQ(Held(p.m_PixelCopyData), nullptr);
  EXPECT_EQ(p.m_PixelCopyParam.m_pObject, nullptr);
  EXPECT_EQ(Held(p.m_MultiISData), nullptr);
  EXPECT_EQ(p.m_MultiAreaWBR.Rows, 0);
  EXPECT_EQ(p.m_MultiAreaWBB.Rows, 0);
  for (const auto* buffer : {&p.m_FCCSrc, &p.m_FCCDst, &p.m_CCTSrc, &p.m_CCTDst, &p.m_LESrc, &p.m_LEDst}) {
    EXPECT_EQ(buffer->m_pData, nullptr);
  }
  EXPECT_EQ(p.m_SensorRangeData.m_pData, nullptr);
  EXPECT_EQ(p.m_RectList.GetCount(), 0);
  EXPECT_EQ(p.m_PCParamList.GetCount(), 0);
  EXPECT_EQ(p.m_PCParamList2.GetCount(), 0);
  EXPECT_EQ(p.m_SensorSize[0], -1.0);
  EXPECT_EQ(p.m_SensorSize[1], -1.0);
  EXPECT_EQ(p.m_SensorPixelSize[0], -1.0);
  EXPECT_EQ(p.m_SensorPixelSize[1], -1.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.m_GPChannelLevel[i], 0);
    EXPECT_EQ(p.m_GPArea[i], 0);
    EXPECT_EQ(p.m_OBValue[i], 0);
  }
  for (uint8_t byte : p.m_ID3Ds) EXPECT_EQ(byte, 0);
  for (double value : p.m_RA_PersCorrPoint) EXPECT_EQ(value, 0.0);
  for (double value : p.m_RA_PersCorrHVPoint) EXPECT_EQ(value, 0.0);
  EXPECT_EQ(p.m_ExtraValues[0], 0u);
  EXPECT_EQ(p.m_ExtraValues[1], 0u);
}

// ---- copying and assignment ------------------------------------------------------------------------

TEST(OrvBRawReadParamTest, TheFullSetChangesEveryScalarMember) {
  OrvBRawReadParam full;
  FillFullSet(full);
  for (const ScalarMember& m : ScalarMembers()) EXPECT_NE(m.get(full), m.defaultValue) << m.name;
}

TEST(OrvBRawReadParamTest, ACopyTakesEveryMemberButNotTheMultiImageDataNorTheFirstListFlag) {
  OrvBRawReadParam full;
  FillFullSet(full);
  ASSERT_EQ(full.m_bPCParamListFlag, 1);
  const OrvBRawReadParam copy(full);
  ExpectMemberForMember(copy, full);
  EXPECT_EQ(Held(copy.m_MultiISData), nullptr);
  EXPECT_NE(Held(full.m_MultiISData), nullptr);
  EXPECT_EQ(copy.m_bPCParamListFlag, 0);
}

TEST(OrvBRawReadParamTest, AssignTakesEveryMemberAndLeavesTheMultiImageDataAndTheFirstListFlag) {
  OrvBRawReadParam full;
  FillFullSet(full);
  OrvBRawReadParam target;
  auto* own = new OrvZObjContents();
  target.m_MultiISData.SetContents(own, 0);
  target.m_bPCParamListFlag = 7;
  const uint16_t* tables[3] = {target.m_ToneTable[0].m_pData, target.m_ToneTable[1].m_pData,
                               target.m_ToneTable[2].m_pData};
  target.Assign(full);
  ExpectMemberForMember(target, full);
  EXPECT_EQ(Held(target.m_MultiISData), own);
  EXPECT_EQ(target.m_bPCParamListFlag, 7);
  // The tone tables keep their blocks.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(target.m_ToneTable[t].m_pData, tables[t]);
}

TEST(OrvBRawReadParamTest, AssignOverAFullSetReturnsItToTheDefaults) {
  OrvBRawReadParam target;
  FillFullSet(target);
  const OrvBRawReadParam defaults;
  target.Assign(defaults);
  for (const ScalarMember& m : ScalarMembers()) {
    if (std::strcmp(m.name, "m_bPCParamListFlag") == 0) continue;
    EXPECT_EQ(m.get(target), m.defaultValue) << m.name;
  }
  EXPECT_EQ(Held(target.m_LensProfileData), nullptr);
  EXPECT_EQ(target.m_PixelCopyParam.m_pObject, nullptr);
  EXPECT_EQ(target.m_MapData.GetCount(), 0);
  EXPECT_EQ(target.m_MultiAreaWBR.Rows, 0);
  EXPECT_TRUE(target == defaults);
}

TEST(OrvBRawReadParamTest, CopiesAndAssignmentsShareTheLensProfile) {
  OrvBRawReadParam full;
  FillFullSet(full);
  const OrvZObjContents* profile = Held(full.m_LensProfileData);
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->GetRefCount(), 1);
  {
    const OrvBRawReadParam copy(full);
    EXPECT_EQ(Held(copy.m_LensProfileData), profile);
    EXPECT_EQ(profile->GetRefCount(), 2);
  }
  EXPECT_EQ(profile->GetRefCount(), 1);
  OrvBRawReadParam target;
  target.Assign(full);
  EXPECT_EQ(Held(target.m_LensProfileData), profile);
  EXPECT_EQ(profile->GetRefCount(), 2);
}

TEST(OrvBRawReadParamTest, AssignKeepsATargetMapListWhoseKeyEqualsTheSources) {
  OrvBRawReadParam source;
  orvbtest::MakeMapList(source.m_MapData, 3, 0.0);
  OrvBRawReadParam target;
  orvbtest::MakeMapList(target.m_MapData, 2, 0.1);
  // Equal keys stand for equal contents: the target's list is left as it is.
  source.m_MapData.Key.m_key1.m_ulKey = 11;
  source.m_MapData.Key.m_key2.m_ulKey = 22;
  target.m_MapData.Key = source.m_MapData.Key;
  const OrvBRawReadParam::MapDataElement* before = target.m_MapData.GetAt(0)->Elements.m_pData;
  target.Assign(source);
  ASSERT_EQ(target.m_MapData.GetCount(), 1);
  EXPECT_EQ(target.m_MapData.GetAt(0)->Elements.m_pData, before);
  EXPECT_EQ(target.m_MapData.GetAt(0)->Elements.m_pData[0].Src.m_lCount, 2);
  EXPECT_FALSE(target.m_MapData == source.m_MapData);

  // Another key: the list is rebuilt as a copy, with the source's key.
  source.m_MapData.Key.m_key2.m_ulKey = 23;
  target.Assign(source);
  EXPECT_TRUE(target.m_MapData == source.m_MapData);
  EXPECT_TRUE(target.m_MapData.Key == source.m_MapData.Key);
}

TEST(OrvBRawReadParamTest, AssignCopiesAChangedMapListWhoseKeysWereNeverMade) {
  OrvBRawReadParam source;
  orvbtest::MakeMapList(source.m_MapData, 3, 0.0);
  OrvBRawReadParam target;
  orvbtest::MakeMapList(target.m_MapData, 2, 0.1);
  ASSERT_EQ(source.m_MapData.Key.m_key1.m_ulKey | source.m_MapData.Key.m_key2.m_ulKey, 0u);
  ASSERT_EQ(target.m_MapData.Key.m_key1.m_ulKey | target.m_MapData.Key.m_key2.m_ulKey, 0u);
  target.Assign(source);
  EXPECT_TRUE(target.m_MapData == source.m_MapData);
  EXPECT_TRUE(target == source);
}

TEST(OrvBRawReadParamTest, MapKeysAreContentHashes) {
  OrvBRawReadParam::MapDataList a;
  OrvBRawReadParam::MapDataList b;
  OrvBRawReadParam::MapDataList c;
  orvbtest::MakeMapList(a, 3, 0.0);
  orvbtest::MakeMapList(b, 3, 0.0);
  orvbtest::MakeMapList(c, 3, 0.01);
  EXPECT_TRUE(a.GetKey() == b.GetKey());
  EXPECT_FALSE(a.GetKey() == c.GetKey());
  EXPECT_FALSE(a.GetKey() == OrvZCacheManKey());
  // An element without points gets the fixed key.
  OrvBRawReadParam::MapDataElement empty;
  EXPECT_EQ(empty.GetKey().m_key1.m_ulKey, 0u);
  EXPECT_EQ(empty.GetKey().m_key2.m_ulKey, OrvBRawReadParam::EMPTY_MAP_ELEMENT_KEY);
}

TEST(OrvBRawReadParamTest, CopyDevelopNRParamTakesOnlyTheNoisePartOfTheDevelopGroup) {
  OrvBRawReadParam full;
  FillFullSet(full);
  OrvBRawReadParam target;
  target.CopyDevelopNRParam(full);
  const char* taken[] = {"m_RDUseLevel",       "m_bColorDiffScale",  "m_AvgUseLevel",        "m_DevelopNRLevel",
                         "m_CromaLPFLevel",    "m_BandNRLevel",      "m_RapplicateRate",     "m_CromaNRVTMode",
                         "m_DevelopNR2Level",  "m_bCromaNRVer5Mode", "m_RPFLevel",           "m_F66Version",
                         "m_NRMode",           "m_SkinBeautyLevel",  "m_SkinResolutionFact", "m_AddNoiseLevel",
                         "m_AddNoiseFineness", "m_NRNsdFact"};
  for (const ScalarMember& m : ScalarMembers()) {
    bool isTaken = false;
    for (const char* name : taken) isTaken = isTaken || std::strcmp(name, m.name) == 0;
    if (isTaken) {
      EXPECT_EQ(m.get(target), m.get(full)) << m.name;
    } else {
      EXPECT_EQ(m.get(target), m.defaultValue) << m.name;
    }
  }
}

TEST(OrvBRawReadParamTest, AnEmptySensorRangeBufferCopiesEmpty) {
  OrvBRawReadParam source;
  const OrvBRawReadParam copy(source);
  EXPECT_EQ(copy.m_SensorRangeData.m_pData, nullptr);
  EXPECT_EQ(copy.m_SensorRangeData.m_lCount, 0);
  OrvBRawReadParam target;
  FillFullSet(target);
  target.Assign(source);
  EXPECT_EQ(target.m_SensorRangeData.m_pData, nullptr);
  EXPECT_EQ(target.m_SensorRangeData.m_lCount, 0);
}

// ---- the typed buffer of parameter sets --------------------------------------------------------------

TEST(OrvBRawReadParamTest, ABufferOfSetsHoldsNothingForACountOfZero) {
  orvztest::CounterDelta delta;
  OrvZBuffer<OrvBRawReadParam> sets;
  EXPECT_EQ(sets.Alloc(0, true), nullptr);
  EXPECT_EQ(sets.m_pData, nullptr);
  EXPECT_EQ(sets.m_lCount, 0);
  EXPECT_EQ(sets.DeleteFunc(), -1);
  EXPECT_EQ(delta.Size(), 0);
}

TEST(OrvBRawReadParamTest, ABufferOfSetsHoldsDefaultSetsAndCountsTheirBytes) {
  orvztest::CounterDelta delta;
  {
    OrvZBuffer<OrvBRawReadParam> sets;
    ASSERT_NE(sets.Alloc(3, true), nullptr);
    EXPECT_EQ(sets.m_lCount, 3);
    EXPECT_EQ(sets.m_lUsedCount, -1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sets.m_pData[i].m_ColorTemp, 5500.0);
      EXPECT_EQ(sets.m_pData[i].m_ToneTable[2].m_lCount, 4088);
    }
    // The array and, inside each set, its three tone tables.
    const int64_t toneTables = 3 * 3 * 4088 * static_cast<int64_t>(sizeof(uint16_t));
    EXPECT_EQ(delta.Size(), 3 * static_cast<int64_t>(sizeof(OrvBRawReadParam)) + toneTables);
    EXPECT_EQ(sets.DeleteFunc(), 0);
    EXPECT_EQ(sets.m_pData, nullptr);
    EXPECT_EQ(sets.m_lCount, 0);
  }
  EXPECT_EQ(delta.Size(), 0);
}

TEST(OrvBRawReadParamTest, ABufferOfSetsRetriesAfter10And20MsAndReportsTheShortage) {
  orvtest::FakeClock clock;
  orvztest::NoticeRecorder notices;
  OrvZBuffer<OrvBRawReadParam> sets;
  sets.m_lRetryCount = 3;
  {
    orvtest::FailingAllocator allocator(2);
    ASSERT_NE(sets.Alloc(2, true), nullptr);
  }
  EXPECT_EQ(sets.m_lCount, 2);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10, 20}));
  EXPECT_EQ(notices.Notices(),
            (std::vector<orvztest::Notice>{{2, static_cast<uint32_t>(2 * sizeof(OrvBRawReadParam)), false}}));
}

TEST(OrvBRawReadParamTest, ABufferOfSetsThatCannotBeHadHoldsNothingAndReportsTheFailure) {
  orvtest::FakeClock clock;
  orvztest::NoticeRecorder notices;
  OrvZBuffer<OrvBRawReadParam> sets;
  sets.m_lRetryCount = 1;
  {
    orvtest::FailingAllocator allocator(-1);
    EXPECT_EQ(sets.Alloc(2, true), nullptr);
  }
  EXPECT_EQ(sets.m_pData, nullptr);
  EXPECT_EQ(sets.m_lCount, 0);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10}));
  EXPECT_EQ(notices.Notices(),
            (std::vector<orvztest::Notice>{{1, static_cast<uint32_t>(2 * sizeof(OrvBRawReadParam)), true}}));
}

TEST(OrvBRawReadParamTest, ADetachedArrayOfSetsLeavesTheCounterAndTheBuffer) {
  orvztest::CounterDelta delta;
  OrvZBuffer<OrvBRawReadParam> sets;
  OrvBRawReadParam* array = sets.Alloc(1, true);
  ASSERT_NE(array, nullptr);
  const int64_t withArray = delta.Size();
  EXPECT_EQ(sets.Detach(), array);
  EXPECT_FALSE(sets.m_bOwned);
  EXPECT_EQ(delta.Size(), withArray - static_cast<int64_t>(sizeof(OrvBRawReadParam)));
  // The caller now owns the array.
  array[0].~OrvBRawReadParam();
  platform::HeapFree(array);
}
