#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Memory.h"
#include "tests/cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParamTestHelper.h"

#include <gtest/gtest.h>

// The counting operator new below serves from malloc, so its deletes free with free(); the compiler
// cannot see that the two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <string>

using orvbtest::FillFullSet;
using orvbtest::ScalarMember;
using orvbtest::ScalarMembers;

namespace {

// Allocations made through operator new or the library heap while a counter is active on this
// thread.
thread_local bool t_counting = false;
std::atomic<int> g_allocations{0};

void NoteAllocation() {
  if (t_counting) g_allocations.fetch_add(1);
}

class CountingHeap : public platform::Allocator {
 public:
  CountingHeap() : m_previous(platform::SetAllocator(this)) {}
  ~CountingHeap() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    NoteAllocation();
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }

 private:
  platform::Allocator* m_previous;
};

// Runs `work` and answers how many allocations it made.
int AllocationsOf(const std::function<void()>& work) {
  CountingHeap heap;
  g_allocations = 0;
  t_counting = true;
  work();
  t_counting = false;
  return g_allocations.load();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string AssertLog() {
  OrvZStringEx2 log;
  OrvZDebug::GetAssertLog(log, "\n");
  return log.GetString();
}

// Two equal full sets; the second is a copy of the first.
OrvBRawReadParam MakeFull() {
  OrvBRawReadParam p;
  FillFullSet(p);
  return p;
}

struct Pair {
  OrvBRawReadParam a = MakeFull();
  OrvBRawReadParam b{a};
};

void ExpectUnequalBothWays(const OrvBRawReadParam& a, const OrvBRawReadParam& b, const char* what) {
  EXPECT_FALSE(a == b) << what;
  EXPECT_FALSE(b == a) << what;
  EXPECT_TRUE(a != b) << what;
}

}  // namespace

void* operator new(size_t bytes) {
  NoteAllocation();
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t bytes) {
  NoteAllocation();
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  NoteAllocation();
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
  NoteAllocation();
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

TEST(OrvBRawReadParamCompareTest, AFullSetEqualsItsCopyAndTheComparisonAllocatesNothing) {
  Pair sets;
  ASSERT_TRUE(sets.a == sets.b);
  bool different = true;
  EXPECT_EQ(AllocationsOf([&] { different = sets.a != sets.b; }), 0);
  EXPECT_FALSE(different);
  // The counter does see allocations.
  EXPECT_GT(AllocationsOf([&] { OrvBRawReadParam copy(sets.a); }), 0);
}

TEST(OrvBRawReadParamCompareTest, ChangingAnyComparedScalarMakesTheSetsUnequalAndNoOtherDoes) {
  for (const ScalarMember& member : ScalarMembers()) {
    Pair sets;
    ASSERT_TRUE(sets.a == sets.b);
    member.set(sets.b, orvbtest::OtherValue(member, sets.b));
    // The first list's flag is not copied, so flipping the copy's may make it equal again.
    if (member.get(sets.b) == member.get(sets.a)) member.set(sets.b, orvbtest::OtherValue(member, sets.b));
    ASSERT_NE(member.get(sets.b), member.get(sets.a)) << member.name;
    if (member.compared) {
      ExpectUnequalBothWays(sets.a, sets.b, member.name);
    } else {
      EXPECT_TRUE(sets.a == sets.b) << member.name;
      EXPECT_TRUE(sets.b == sets.a) << member.name;
    }
  }
}

namespace {

struct ObjectChange {
  const char* name;
  void (*change)(OrvBRawReadParam&);
};

void PrintTo(const ObjectChange& change, std::ostream* os) { *os << change.name; }

void Bump(double& value) { value += 1e-6 + std::fabs(value) * 1e-6; }

void ChangeCurve(OrvZCnvPolyLine& curve) {
  ASSERT_GE(curve.PointCount, 2);
  _ORVZVECTOR2 points[64];
  std::memcpy(points, curve.Points, sizeof(_ORVZVECTOR2) * static_cast<size_t>(curve.PointCount));
  Bump(points[1].y);
  curve.SetPoints(points, curve.PointCount, false);
}

void ChangeProfile(OrvBRawReadParam& p) {
  auto* profile = new OrvZLensProfile();
  profile->Maker = "Maker";
  profile->CropFactor = 1.6;
  p.m_LensProfileData.SetContents(profile, sizeof(OrvZLensProfile));
}

const ObjectChange kComparedObjects[] = {
    {"m_ShadingCurve[0]", [](OrvBRawReadParam& p) { ChangeCurve(p.m_ShadingCurve[0]); }},
    {"m_ShadingCurve[2]", [](OrvBRawReadParam& p) { ChangeCurve(p.m_ShadingCurve[2]); }},
    {"m_BrightnessNonlinear curve", [](OrvBRawReadParam& p) { ChangeCurve(p.m_BrightnessNonlinear.m_Curve[1]); }},
    {"m_BrightnessNonlinear parameter", [](OrvBRawReadParam& p) { Bump(p.m_BrightnessNonlinear.m_dEnv[3]); }},
    {"m_Matrix", [](OrvBRawReadParam& p) { Bump(p.m_Matrix[5]); }},
    {"m_MapData white point", [](OrvBRawReadParam& p) { Bump(p.m_MapData.GetAt(0)->Elements.m_pData[0].MapWB.y); }},
    {"m_MapData source", [](OrvBRawReadParam& p) { Bump(p.m_MapData.GetAt(0)->Elements.m_pData[0].Src.m_pData[2].z); }},
    {"m_MapData destination",
     [](OrvBRawReadParam& p) { Bump(p.m_MapData.GetAt(0)->Elements.m_pData[0].Dst.m_pData[0].x); }},
    {"m_MapData point count",
     [](OrvBRawReadParam& p) { p.m_MapData.GetAt(0)->Elements.m_pData[0].Dst.m_lUsedCount = 2; }},
    {"m_MapData map count", [](OrvBRawReadParam& p) { p.m_MapData.AddTail(*p.m_MapData.GetAt(0)); }},
    {"m_NonLinear curve", [](OrvBRawReadParam& p) { ChangeCurve(p.m_NonLinear.m_Curve[2]); }},
    {"m_NonLinear parameter", [](OrvBRawReadParam& p) { Bump(p.m_NonLinear.m_dEnv[1]); }},
    {"m_SatMatrix", [](OrvBRawReadParam& p) { Bump(p.m_SatMatrix[8]); }},
    {"m_MixerMatrix", [](OrvBRawReadParam& p) { Bump(p.m_MixerMatrix[0]); }},
    {"m_ToneTable[0]", [](OrvBRawReadParam& p) { p.m_ToneTable[0].m_pData[4087] ^= 1; }},
    {"m_ToneTable[2]", [](OrvBRawReadParam& p) { p.m_ToneTable[2].m_pData[0] ^= 1; }},
    {"m_GPChannelLevel", [](OrvBRawReadParam& p) { ++p.m_GPChannelLevel[3]; }},
    {"m_GPArea", [](OrvBRawReadParam& p) { ++p.m_GPArea[2]; }},
    {"m_ToneCurve", [](OrvBRawReadParam& p) { ChangeCurve(p.m_ToneCurve); }},
    {"m_ToneNonlinear", [](OrvBRawReadParam& p) { ChangeCurve(p.m_ToneNonlinear.m_Curve[0]); }},
    {"m_DistortionCurve", [](OrvBRawReadParam& p) { ChangeCurve(p.m_DistortionCurve); }},
    {"m_RBCurveR", [](OrvBRawReadParam& p) { ChangeCurve(p.m_RBCurveR); }},
    {"m_RBCurveB", [](OrvBRawReadParam& p) { ChangeCurve(p.m_RBCurveB); }},
    {"m_LensName text", [](OrvBRawReadParam& p) { p.m_LensName = "Test Lens 55mm"; }},
    {"m_LensName code page", [](OrvBRawReadParam& p) { p.m_LensName.SetCodePage(932); }},
    {"m_LensProfileData other profile", ChangeProfile},
    {"m_LensProfileData none", [](OrvBRawReadParam& p) { p.m_LensProfileData.SetContents(nullptr, 0); }},
    {"m_UToneCurve[0]", [](OrvBRawReadParam& p) { ChangeCurve(p.m_UToneCurve[0]); }},
    {"m_UToneCurve[3]", [](OrvBRawReadParam& p) { ChangeCurve(p.m_UToneCurve[3]); }},
    {"m_UToneCurveL", [](OrvBRawReadParam& p) { ChangeCurve(p.m_UToneCurveL); }},
    {"m_OBValue", [](OrvBRawReadParam& p) { ++p.m_OBValue[0]; }},
    {"m_ID3Ds", [](OrvBRawReadParam& p) { ++p.m_ID3Ds[9]; }},
    {"m_RA_PersCorrPoint", [](OrvBRawReadParam& p) { Bump(p.m_RA_PersCorrPoint[7]); }},
    {"m_RA_PersCorrHVPoint", [](OrvBRawReadParam& p) { Bump(p.m_RA_PersCorrHVPoint[0]); }},
    {"m_FCCSrc", [](OrvBRawReadParam& p) { Bump(p.m_FCCSrc.m_pData[1].y); }},
    {"m_FCCDst count", [](OrvBRawReadParam& p) { p.m_FCCDst.m_lUsedCount = 1; }},
    {"m_CCTSrc", [](OrvBRawReadParam& p) { Bump(p.m_CCTSrc.m_pData[0].z); }},
    {"m_CCTDst", [](OrvBRawReadParam& p) { Bump(p.m_CCTDst.m_pData[4].x); }},
    {"m_LESrc", [](OrvBRawReadParam& p) { Bump(p.m_LESrc.m_pData[5].x); }},
    {"m_LEDst", [](OrvBRawReadParam& p) { Bump(p.m_LEDst.m_pData[6].y); }},
    {"m_Sensor2sRGB", [](OrvBRawReadParam& p) { Bump(p.m_Sensor2sRGB[4]); }},
    {"m_RectList", [](OrvBRawReadParam& p) { ++p.m_RectList.GetAt(1)->bottom; }},
    {"m_RectList count", [](OrvBRawReadParam& p) { p.m_RectList.AddTail(OrvZRect()); }},
    {"m_PixelCopyData other set",
     [](OrvBRawReadParam& p) {
       auto* set = new OrvZPixelCopyMgr::OrvZPixelCopyFastAccess(true);
       set->m_Key.Add(999);
       p.m_PixelCopyData.SetContents(set, sizeof(*set));
     }},
    {"m_PixelCopyData not present",
     [](OrvBRawReadParam& p) {
       auto* set = new OrvZPixelCopyMgr::OrvZPixelCopyFastAccess(false);
       set->m_Key = p.m_PixelCopyData.GetSet()->m_Key;
       p.m_PixelCopyData.SetContents(set, sizeof(*set));
     }},
    {"m_PixelCopyData none", [](OrvBRawReadParam& p) { p.m_PixelCopyData.SetContents(nullptr, 0); }},
    {"m_PixelCopyParam none", [](OrvBRawReadParam& p) { p.m_PixelCopyParam.Attach(nullptr); }},
    {"m_PixelCopyParam other set",
     [](OrvBRawReadParam& p) {
       auto* set = new OrvZPixelCopyMgr::OrvZPixelCopyFastAccess(true);
       p.m_PixelCopyParam->SetContents(set, sizeof(*set));
     }},
    {"m_OFMatrix", [](OrvBRawReadParam& p) { Bump(p.m_OFMatrix[3]); }},
    {"m_MultiAreaWBR value", [](OrvBRawReadParam& p) { Bump(p.m_MultiAreaWBR.RowData[1].Data[2]); }},
    {"m_MultiAreaWBR rows", [](OrvBRawReadParam& p) { p.m_MultiAreaWBR.SetSize(3, 3); }},
    {"m_MultiAreaWBB elements", [](OrvBRawReadParam& p) { p.m_MultiAreaWBB.RowData[2].SetSize(3); }},
    {"m_SensorSize", [](OrvBRawReadParam& p) { Bump(p.m_SensorSize[1]); }},
    {"m_SensorPixelSize", [](OrvBRawReadParam& p) { Bump(p.m_SensorPixelSize[0]); }},
    {"m_SensorRangeData low", [](OrvBRawReadParam& p) { Bump(p.m_SensorRangeData.m_pData[1].Low); }},
    {"m_SensorRangeData count", [](OrvBRawReadParam& p) { ++p.m_SensorRangeData.m_pData[0].Count; }},
    {"m_SensorRangeData pair", [](OrvBRawReadParam& p) { ++p.m_SensorRangeData.m_pData[1].Pairs.m_pData[1].y; }},
    {"m_SensorRangeData records", [](OrvBRawReadParam& p) { p.m_SensorRangeData.m_lUsedCount = 1; }},
    {"m_PCParamList", [](OrvBRawReadParam& p) { p.m_PCParamList.GetAt(0)->m_dHue = 13.0; }},
    {"m_PCParamList2 count", [](OrvBRawReadParam& p) { p.m_PCParamList2.RemoveHead(); }},
};

class OrvBRawReadParamCompareObjectTest : public ::testing::TestWithParam<ObjectChange> {};

}  // namespace

TEST_P(OrvBRawReadParamCompareObjectTest, AChangeMakesTheSetsUnequal) {
  Pair sets;
  ASSERT_TRUE(sets.a == sets.b);
  GetParam().change(sets.b);
  ExpectUnequalBothWays(sets.a, sets.b, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Members, OrvBRawReadParamCompareObjectTest, ::testing::ValuesIn(kComparedObjects));

TEST(OrvBRawReadParamCompareTest, MultiImageDataExtraValuesAndTheMapKeyAreNotCompared) {
  Pair sets;
  sets.b.m_MultiISData.SetContents(nullptr, 0);
  sets.b.m_ExtraValues[0] = 1;
  sets.b.m_ExtraValues[1] = 2;
  sets.b.m_MapData.Key.m_key1.m_ulKey = 77;
  sets.b.m_bPCParamListFlag = 5;
  EXPECT_TRUE(sets.a == sets.b);
  EXPECT_TRUE(sets.b == sets.a);
}

TEST(OrvBRawReadParamCompareTest, ASetHoldingANaNInAnExactlyComparedDoubleNeverEqualsItself) {
  OrvBRawReadParam p;
  p.m_WBR = kNaN;
  EXPECT_FALSE(p == p);
  const OrvBRawReadParam copy(p);
  EXPECT_FALSE(p == copy);
  EXPECT_TRUE(p != copy);
}

TEST(OrvBRawReadParamCompareTest, AMatrixRowOfLengthOneToleratesADifferenceOf1e12ButNot1e9) {
  struct Case {
    double difference;
    bool equal;
  };
  for (const Case& c : {Case{1e-12, true}, Case{1e-9, false}}) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    b.m_Matrix[1] = c.difference;
    EXPECT_EQ(a == b, c.equal) << c.difference;
    EXPECT_EQ(b == a, c.equal) << c.difference;
  }
}

TEST(OrvBRawReadParamCompareTest, WithoutAPhotoStyleTheShiftsAreNotCompared) {
  struct Case {
    int32_t style;
    bool equal;
  };
  for (const Case& c : {Case{-2, true}, Case{0, false}, Case{-1, false}}) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    a.m_PanaPhotoStyle = c.style;
    b.m_PanaPhotoStyle = c.style;
    b.m_PanaContrastShift = 5;
    b.m_PanaSaturationShiftF = 3.5;
    EXPECT_EQ(a == b, c.equal) << c.style;
  }
  OrvBRawReadParam a;
  OrvBRawReadParam b;
  b.m_PanaPhotoStyle = 3;
  EXPECT_FALSE(a == b);
}

TEST(OrvBRawReadParamCompareTest, The3DIdentifierIsComparedUpToItsFirstZeroEntry) {
  struct Case {
    int byte;  // the byte that differs
    bool equal;
  };
  // Entries 0 and 1 hold text, entry 2 is 0, entries 3 on differ.
  for (const Case& c : {Case{13, true}, Case{63, true}, Case{5, false}, Case{0, false}}) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    std::memcpy(a.m_ID3Ds, "ABCDEFGH", 8);
    std::memcpy(b.m_ID3Ds, "ABCDEFGH", 8);
    a.m_ID3Ds[c.byte] ^= 0x20;
    if (c.byte >= 12) {
      b.m_ID3Ds[c.byte] = 0x7F;
      a.m_ID3Ds[c.byte] = 0x11;
    }
    EXPECT_EQ(a == b, c.equal) << c.byte;
  }
}

TEST(OrvBRawReadParamCompareTest, ColourConversionPointsWithoutAThirdValueCompareOnTheirFirstTwo) {
  struct Case {
    const char* what;
    _ORVZVECTOR3 a;
    _ORVZVECTOR3 b;
    bool equal;
  };
  const Case cases[] = {
      {"both without third value", {0.3, 0.4, kNaN}, {0.3, 0.4, kNaN}, true},
      {"within the tolerance", {0.3, 0.4, kNaN}, {0.3 + 1e-13, 0.4, kNaN}, true},
      {"second value apart", {0.3, 0.4, kNaN}, {0.3, 0.41, kNaN}, false},
      {"one with a third value", {0.3, 0.4, kNaN}, {0.3, 0.4, 0.5}, false},
      {"other without third value", {0.3, 0.4, 0.5}, {0.3, 0.4, kNaN}, false},
      {"both first values missing", {kNaN, 0.4, kNaN}, {kNaN, 0.4, kNaN}, false},
      {"a missing value meets a number", {0.3, kNaN, kNaN}, {0.3, 0.4, kNaN}, false},
      {"plain 3-vectors", {0.3, 0.4, 0.5}, {0.3, 0.4, 0.5}, true},
  };
  for (const Case& c : cases) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    a.m_CCTSrc.Create(1);
    b.m_CCTSrc.Create(1);
    a.m_CCTSrc.m_pData[0] = c.a;
    b.m_CCTSrc.m_pData[0] = c.b;
    EXPECT_EQ(a == b, c.equal) << c.what;
  }
}

TEST(OrvBRawReadParamCompareTest, MultiAreaGainsCompareRowByRow) {
  struct Case {
    const char* what;
    int rowsB;
    int columnsB;
    double change;
    bool equal;
  };
  const Case cases[] = {
      {"same", 2, 3, 0.0, true},
      {"difference 1e-12", 2, 3, 1e-12, true},
      {"difference 1e-9", 2, 3, 1e-9, false},
      {"another row count", 3, 3, 0.0, false},
      {"another element count", 2, 2, 0.0, false},
  };
  for (const Case& c : cases) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    a.m_MultiAreaWBR.SetSize(2, 3);
    b.m_MultiAreaWBR.SetSize(c.rowsB, c.columnsB);
    for (int r = 0; r < 2; ++r) a.m_MultiAreaWBR.RowData[r].Data[0] = 1.0;
    for (int r = 0; r < c.rowsB; ++r) b.m_MultiAreaWBR.RowData[r].Data[0] = 1.0;
    b.m_MultiAreaWBR.RowData[1].Data[0] += c.change;
    EXPECT_EQ(a == b, c.equal) << c.what;
  }
}

TEST(OrvBRawReadParamCompareTest, IdenticalZeroRowsOfMultiAreaGainsAreEqual) {
  OrvBRawReadParam a;
  a.m_MultiAreaWBB.SetSize(2, 2);
  const OrvBRawReadParam b(a);
  EXPECT_TRUE(a == b);
}

TEST(OrvBRawReadParamCompareTest, TheToleranceIsMeasuredAgainstTheOtherSet) {
  // |a - b| <= 1e-10 |b| holds, |a - b| <= 1e-10 |a| does not.
  OrvBRawReadParam a;
  OrvBRawReadParam b;
  a.m_NRNsdFact = 0x1.016c87e8972dbp+0;
  b.m_NRNsdFact = 0x1.016c87e905bdcp+0;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(b == a);
}

TEST(OrvBRawReadParamCompareTest, ToleratedDoublesAcceptTinyDifferences) {
  struct Case {
    const char* what;
    void (*change)(OrvBRawReadParam&, double);
    double tolerated;
    double refused;
  };
  const Case cases[] = {
      {"m_NRNsdFact", [](OrvBRawReadParam& p, double d) { p.m_NRNsdFact += d; }, 1e-11, 1e-9},
      {"m_SharpMinLevel", [](OrvBRawReadParam& p, double d) { p.m_SharpMinLevel += d; }, 32e-12, 32e-9},
      {"m_fFilmOBRate floor", [](OrvBRawReadParam& p, double d) { p.m_fFilmOBRate += d; }, 5e-11, 5e-10},
      {"m_LensProfileFact1", [](OrvBRawReadParam& p, double d) { p.m_LensProfileFact1 += d; }, 1e-9, 1e-7},
      {"m_LensProfileFact3", [](OrvBRawReadParam& p, double d) { p.m_LensProfileFact3 += d; }, 1e-12, 1e-9},
      {"m_3DStdDev", [](OrvBRawReadParam& p, double d) { p.m_3DStdDev += d; }, 1e-12, 1e-9},
      {"m_USMRadius", [](OrvBRawReadParam& p, double d) { p.m_USMRadius += d; }, 1e-13, 1e-10},
      {"m_SensorSize", [](OrvBRawReadParam& p, double d) { p.m_SensorSize[0] += d; }, 1e-12, 1e-9},
      {"m_WBR exact", [](OrvBRawReadParam& p, double d) { p.m_WBR += d; }, 0.0, 1e-15},
  };
  for (const Case& c : cases) {
    OrvBRawReadParam a;
    OrvBRawReadParam b;
    c.change(b, c.tolerated);
    EXPECT_TRUE(a == b) << c.what;
    OrvBRawReadParam d;
    c.change(d, c.refused);
    EXPECT_FALSE(a == d) << c.what;
  }
}

// ---- colour-map lists ------------------------------------------------------------------------------

TEST(OrvBRawReadParamCompareTest, MapListsWithDifferentCountsAreUnequal) {
  OrvBRawReadParam::MapDataList a;
  OrvBRawReadParam::MapDataList b;
  orvbtest::MakeMapList(a, 3, 0.0);
  orvbtest::MakeMapList(b, 3, 0.0);
  EXPECT_TRUE(a == b);
  b.AddTail(*b.GetAt(0));
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == a);
}

TEST(OrvBRawReadParamCompareTest, AMapThatCannotBeHadIsReportedAndSkipped) {
  OrvBRawReadParam::MapDataList present;
  orvbtest::MakeMapList(present, 3, 0.0);
  // A list that counts one map whose lookup finds nothing (its cached position holds no element).
  OrvBRawReadParam::MapDataList missing;
  missing.m_lCount = 1;
  missing.m_lCachedIndex = 0;
  missing.m_pCached = nullptr;
  ASSERT_EQ(missing.GetAt(0), nullptr);
  const std::string before = AssertLog();
  // The place is skipped, so nothing differs.
  EXPECT_TRUE(present == missing);
  const std::string after = AssertLog();
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("MapDataList::operator == ()"), std::string::npos);
  // Back to an empty list before it is destroyed.
  missing.m_lCount = 0;
  missing.m_lCachedIndex = -1;
}

TEST(OrvBRawReadParamCompareTest, ToneTablesCompareTheEntriesOfThisSetsTable) {
  OrvBRawReadParam a;
  OrvBRawReadParam b;
  // This set uses the first 100 entries only: later entries do not count.
  a.m_ToneTable[1].m_lUsedCount = 100;
  b.m_ToneTable[1].m_pData[200] = 7;
  EXPECT_TRUE(a == b);
  b.m_ToneTable[1].m_pData[99] = 7;
  EXPECT_FALSE(a == b);
  // A shorter table on the other side has nothing to compare there: the sets differ instead of
  // the comparison reading past its end.
  OrvBRawReadParam c;
  OrvBRawReadParam d;
  d.m_ToneTable[0].Create(10);
  std::memset(d.m_ToneTable[0].m_pData, 0, 10 * sizeof(uint16_t));
  EXPECT_FALSE(c == d);
  EXPECT_TRUE(d == c);
}

TEST(OrvBRawReadParamCompareTest, CopiedMapsTakeTheUsedElementsOnly) {
  OrvBRawReadParam::MapDataList list;
  orvbtest::MakeMapList(list, 2, 0.0);
  OrvBRawReadParam::MapData second = *list.GetAt(0);
  second.Elements.Create(3);
  second.Elements.m_lUsedCount = 1;
  list.AddTail(second);
  OrvBRawReadParam::MapDataList copy;
  copy.CopyFrom(list);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetAt(1)->Elements.m_lCount, 1);
  EXPECT_TRUE(copy == list);
}
