#include "tests/cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParamTestHelper.h"

#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCopyFastAccess.h"

#include <type_traits>

namespace orvbtest {

namespace {

template <class T>
void Store(T& member, double value) {
  if constexpr (std::is_same_v<T, bool>) {
    member = !member;
  } else if constexpr (std::is_same_v<T, char>) {
    member = member == 0 ? 1 : 0;
  } else {
    member = static_cast<T>(value);
  }
}

// clang-format off
#define SCALAR(member, def, cmp)                                                  \
  ScalarMember{#member,                                                           \
               [](const OrvBRawReadParam& p) { return static_cast<double>(p.member); }, \
               [](OrvBRawReadParam& p, double v) { Store(p.member, v); }, def, cmp}
// clang-format on

}  // namespace

const std::vector<ScalarMember>& ScalarMembers() {
  // The defaults as the data model gives them, in declaration order; the last column says whether
  // the comparison looks at the member.
  static const std::vector<ScalarMember> members = {
      SCALAR(m_TMCMethod, 1, true),
      SCALAR(m_TMCDir, 0, true),
      SCALAR(m_TMCFact, 0, true),
      SCALAR(m_TMCFactGb, 0, true),
      SCALAR(m_ShadingMethod, 0, true),
      SCALAR(m_ShadingFactor, 0.0, true),
      SCALAR(m_ShadingAng, 0.0, true),
      SCALAR(m_ShadingCenterFactWidth, 0.5, true),
      SCALAR(m_ShadingCenterFactHeight, 0.5, true),
      SCALAR(m_ShadingCenterTarget, 0, true),
      SCALAR(m_bShadingApply, 1, true),
      SCALAR(m_DevelopMethod, 1000, true),
      SCALAR(m_DCMethod, 1000, true),
      SCALAR(m_RDUseLevel, 100, true),
      SCALAR(m_AvgUseLevel, 150, true),
      SCALAR(m_DevelopNRLevel, 0, true),
      SCALAR(m_CromaLPFLevel, 0, true),
      SCALAR(m_BandNRLevel, 0, true),
      SCALAR(m_RapplicateRate, 128, true),
      SCALAR(m_CromaNRVTMode, 0, true),
      SCALAR(m_DevelopNR2Level, 0, true),
      SCALAR(m_bCromaNRVer5Mode, 0, true),
      SCALAR(m_RPFLevel, 0, true),
      SCALAR(m_F66Version, 2, true),
      SCALAR(m_NRMode, 0, true),
      SCALAR(m_SkinBeautyLevel, 0, true),
      SCALAR(m_SkinResolutionFact, 1, true),
      SCALAR(m_AddNoiseLevel, 0, true),
      SCALAR(m_AddNoiseFineness, 0, true),
      SCALAR(m_NRNsdFact, 1.0, true),
      SCALAR(m_DefaultNRLevel, 0, true),
      SCALAR(m_DefaultRandomNRLevel, 0, true),
      SCALAR(m_DefaultCromaLPFLevel, 0, true),
      SCALAR(m_DefaultRPFLevel, 0, true),
      SCALAR(m_DevelopMode, 0, true),
      SCALAR(m_bColorDiffScale, 0, true),
      SCALAR(m_WBMethod, 1, true),
      SCALAR(m_WBR, 1.0, true),
      SCALAR(m_WBB, 1.0, true),
      SCALAR(m_ColorTemp, 5500.0, true),
      SCALAR(m_DeltaBlackBody, 0.0, true),
      SCALAR(m_OBShift, 0.0, true),
      SCALAR(m_ApplyFact4MultiAreaAWB, 0, true),
      SCALAR(m_BrightnessMethod, 1, true),
      SCALAR(m_Brightness, 1.0, true),
      SCALAR(m_FactPIPEC, 0.0, true),
      SCALAR(m_MethodPIPEC, 0, true),
      SCALAR(m_FactORVPIPEC, 0.0, true),
      SCALAR(m_ModePIPEC, 0, true),
      SCALAR(m_FactHilight, 0.0, true),
      SCALAR(m_FactShadow, 0.0, true),
      SCALAR(m_ColorSpace, 1, true),
      SCALAR(m_Gamma, 2.2, true),
      SCALAR(m_bUseCameraMatrix, 0, true),
      SCALAR(m_CS, -1, true),
      SCALAR(m_InputCS, -1, true),
      SCALAR(m_ZRPLocalVersion, -1, true),
      SCALAR(m_SatMethod, 0, true),
      SCALAR(m_Saturation, 100, true),
      SCALAR(m_SatStep, 0, true),
      SCALAR(m_eNegPosState, 1, true),
      SCALAR(m_fFilmWBR, 1.0, true),
      SCALAR(m_fFilmWBB, 1.0, true),
      SCALAR(m_fFilmOBRate, 0.0, true),
      SCALAR(m_bSupportNegPos, 0, true),
      SCALAR(m_EffectMethod, 0, true),
      SCALAR(m_EffectLensSharpAngle, 50.0, true),
      SCALAR(m_EffectLensSharpFactor, 0, true),
      SCALAR(m_EffectLensSharpCenterFactorWidth, 0.5, true),
      SCALAR(m_EffectLensSharpCenterFactorHeight, 0.5, true),
      SCALAR(m_EffectLensSharpFilterType, 0, true),
      SCALAR(m_EffectLensSharpFilterAngle, 0.0, true),
      SCALAR(m_EffectLensSharpRange, 50, true),
      SCALAR(m_SharpMethod, 1, true),
      SCALAR(m_SharpFactor, 0, true),
      SCALAR(m_SharpFilterSize, 0, true),
      SCALAR(m_SharpMinLevel, 32.0, true),
      SCALAR(m_SharpMaxLevel, 112, true),
      SCALAR(m_Factor_NR, 128, true),
      SCALAR(m_Factor_High, 64, true),
      SCALAR(m_DotRemoveLevel, 200, true),
      SCALAR(m_SharpFactorForMinus, -1, true),
      SCALAR(m_SharpAntiCromaLevel, 0, true),
      SCALAR(m_bAutoNoiseLevel, 0, true),
      SCALAR(m_SharpStep, 0, true),
      SCALAR(m_bSharpDotRemove, 1, true),
      SCALAR(m_bSharpNRFromUI, 1, true),
      SCALAR(m_SharpGIUSMSigma, 0.7, true),
      SCALAR(m_bOlympusNoiseCut, 0, true),
      SCALAR(m_SharpUSMFactor, 0, true),
      SCALAR(m_SharpUSMSigma, 0.6, true),
      SCALAR(m_SharpUSMDiffThreshold, 1.0, true),
      SCALAR(m_MacroFactor, 0, true),
      SCALAR(m_MacroRingingCtrl, 0, true),
      SCALAR(m_MacroPerUSM, 0, true),
      SCALAR(m_NRMethod, 0, true),
      SCALAR(m_NRFactor, 0, true),
      SCALAR(m_NRLevel, 30, true),
      SCALAR(m_NRUnsharpFact, 128, true),
      SCALAR(m_ICRMethod, 0, true),
      SCALAR(m_ICRFactor, 0, true),
      SCALAR(m_ICRLevel, 30, true),
      SCALAR(m_AVGCMethod, 1, true),
      SCALAR(m_AVGCDotGain, 0, true),
      SCALAR(m_ToneMethod, 999, true),
      SCALAR(m_ColorClip, 0, true),
      SCALAR(m_HalfResolutionFact, 1, true),
      SCALAR(m_DarkCorrect, 0, true),
      SCALAR(m_StitchCorrect, 0, true),
      SCALAR(m_DiagMode, 0, true),
      SCALAR(m_CameraParam, -1, true),
      SCALAR(m_CameraParam2, -1, true),
      SCALAR(m_GPHeaderBytes, 0, true),
      SCALAR(m_GPWidth, 4008, true),
      SCALAR(m_GPHeight, 5344, true),
      SCALAR(m_GPpfRaw, 4097, true),
      SCALAR(m_GPCaTopLeft, 0, true),
      SCALAR(m_GPMaxLevel, 4095, true),
      SCALAR(m_GPLineBytes, -1, true),
      SCALAR(m_GPSensorSize, 0.0, true),
      SCALAR(m_GPFocalLength, 0.0, true),
      SCALAR(m_GPFocalLength35, 0.0, true),
      SCALAR(m_Tone2Method, 0, true),
      SCALAR(m_bNewToneMode, 0, true),
      SCALAR(m_bUseCameraTone, 0, true),
      SCALAR(m_AvgToneMode, 0, true),
      SCALAR(m_AvgSharpMode, 0, true),
      SCALAR(m_bValidSharpnessAfter4PENTAX, 0, true),
      SCALAR(m_SharpnessAfter4PENTAX_fFactP, 1.0, true),
      SCALAR(m_SharpnessAfter4PENTAX_nCorP, 0, true),
      SCALAR(m_SharpnessAfter4PENTAX_nClipP, 255, true),
      SCALAR(m_SharpnessAfter4PENTAX_fFactM, 1.0, true),
      SCALAR(m_SharpnessAfter4PENTAX_nCorM, 0, true),
      SCALAR(m_SharpnessAfter4PENTAX_nClipM, 255, true),
      SCALAR(m_ContrastMethod, 0, true),
      SCALAR(m_Contrast, 1.0, true),
      SCALAR(m_ContrastCenter, 0.461, true),
      SCALAR(m_ContrastGamma, 1.0, true),
      SCALAR(m_ContrastStep, 0, true),
      SCALAR(m_LocalContrast, 0, true),
      SCALAR(m_nDehaze, 0, true),
      SCALAR(m_DistortionMethod, 0, true),
      SCALAR(m_DistortionAdoptFact, 1.0, true),
      SCALAR(m_DistortionZoomType, 0, true),
      SCALAR(m_DistortionZoomQuality, 1, true),
      SCALAR(m_DistortionBlendInfNearFact, 1.0, true),
      SCALAR(m_DistortionPow3Fact, 0.5, true),
      SCALAR(m_DistortionPow5Fact, 0.0, true),
      SCALAR(m_DistortionCenterX, 0.5, true),
      SCALAR(m_DistortionCenterY, 0.5, true),
      SCALAR(m_bDistortionOption1, 1, true),
      SCALAR(m_bDistortionOption2, 0, true),
      SCALAR(m_ColorLimitMethod, 0, true),
      SCALAR(m_ColorLimitLFact, 0, true),
      SCALAR(m_ColorLimitHFact, 0, true),
      SCALAR(m_ColorLimitHighestFact, 0, true),
      SCALAR(m_ColorLimitExpandDynamicRange, 0.0, true),
      SCALAR(m_bHilightColorRecover, 0, true),
      SCALAR(m_ColorLimitGLFact, 256, true),
      SCALAR(m_ColorLimitGHFact, 256, true),
      SCALAR(m_RBMethod, 0, true),
      SCALAR(m_RBAdoptFactR, 0.0, true),
      SCALAR(m_RBAdoptFactB, 0.0, true),
      SCALAR(m_RBLinearFactR, 0.0, true),
      SCALAR(m_RBLinearFactB, 0.0, true),
      SCALAR(m_RBCenterX, 0.5, true),
      SCALAR(m_RBCenterY, 0.5, true),
      SCALAR(m_bRBApply, 1, true),
      SCALAR(m_LensInfoValue, 0.0, true),
      SCALAR(m_bLensProfile, 0, true),
      SCALAR(m_LensProfileFact1, 100.0, true),
      SCALAR(m_LensProfileFact2, 0.5, true),
      SCALAR(m_LensProfileFact3, 0.5, true),
      SCALAR(m_LensProfileIndex, -1, true),
      SCALAR(m_LensProfileFact4, 0.1, true),
      SCALAR(m_LensProfileFact5, 0.5, true),
      SCALAR(m_LensProfileFact6, 1.0, true),
      SCALAR(m_CShadMethod, 0, true),
      SCALAR(m_CShadKelvin, 5000, true),
      SCALAR(m_CShadDelta, 0, true),
      SCALAR(m_UToneMethod, 0, true),
      SCALAR(m_nUToneBkLevel, 0, true),
      SCALAR(m_UToneRGBType, 1, true),
      SCALAR(m_UToneRType, 1, true),
      SCALAR(m_UToneGType, 1, true),
      SCALAR(m_UToneBType, 1, true),
      SCALAR(m_UToneLType, 1, true),
      SCALAR(m_BkLevel2, 0, true),
      SCALAR(m_WhiteLevel, 0, true),
      SCALAR(m_bSurfaceColorClipEX, 0, true),
      SCALAR(m_FactL, 0, true),
      SCALAR(m_FactH, 0, true),
      SCALAR(m_HPMethod, 0, true),
      SCALAR(m_HP_WtTh, 1.0, true),
      SCALAR(m_HPFact1, 0.0, true),
      SCALAR(m_HPFact2, 0.0, true),
      SCALAR(m_OBMethod, 0, true),
      SCALAR(m_ToneOSMethod, 0, true),
      SCALAR(m_ID3D, 0, true),
      SCALAR(m_3DStdDev, 0.5055, true),
      SCALAR(m_ToneSpace, 0, true),
      SCALAR(m_PanaPhotoStyle, -2, true),
      SCALAR(m_PanaContrastShift, 127, true),
      SCALAR(m_PanaSaturationShift, 127, true),
      SCALAR(m_PanaContrastShiftF, 127.0, true),
      SCALAR(m_PanaSaturationShiftF, 127.0, true),
      SCALAR(m_RotAffineMethod, 0, true),
      SCALAR(m_RA_RotateAng, 0.0, true),
      SCALAR(m_RA_VirticalAffineFact, 0.0, true),
      SCALAR(m_RA_HorizontalAffineFact, 0.0, true),
      SCALAR(m_RA_ShiftAng, 0.0, true),
      SCALAR(m_PersCorrectionMethod, 0, true),
      SCALAR(m_RA_PersCorrType, -1, true),
      SCALAR(m_RA_PersCorrAspect, 0.0, true),
      SCALAR(m_FineColorControlMethod, 0, true),
      SCALAR(m_FCC_Ver5Mode, 0, true),
      SCALAR(m_ColorConversionToolMethod, 0, true),
      SCALAR(m_LuminanceEqualizerMethod, 0, true),
      SCALAR(m_USMMethod, 0, true),
      SCALAR(m_USMFactor, 0, true),
      SCALAR(m_USMRadius, 0.1, true),
      SCALAR(m_USMThreshold, 0.0, true),
      SCALAR(m_ZoomFact, 1.0, true),
      SCALAR(m_ReduceMethod, 0, true),
      SCALAR(m_SDCMethodMethod, 0, true),
      SCALAR(m_SDCTblNo, 0, true),
      SCALAR(m_SDCShadowCorrect, 1.0, true),
      SCALAR(m_PENTAX_nKey, 0, true),
      SCALAR(m_PENTAX_nContEnhance, 0, true),
      SCALAR(m_PENTAX_nContHilight, 0, true),
      SCALAR(m_PENTAX_nContShadow, 0, true),
      SCALAR(m_OFMethod, 0, true),
      SCALAR(m_MultiISMethod, 0, true),
      SCALAR(m_indexDevelopImage, -1, true),
      SCALAR(m_bAfterVer5, 0, true),
      SCALAR(m_SensorRangeType, 0, true),
      SCALAR(m_fCMapSatLimit, -1.0, true),
      SCALAR(m_fCMapFixuvLen, -1.0, true),
      SCALAR(m_bExtraFlag1, 1, true),
      SCALAR(m_bExtraFlag2, 0, false),
      SCALAR(m_nPCParamListValue, -1, false),
      SCALAR(m_bPCParamListFlag, 0, false),
      SCALAR(m_nPCParamList2Value, -1, false),
      SCALAR(m_bPCParamList2Flag, 1, true),
  };
  return members;
}

#undef SCALAR

double OtherValue(const ScalarMember& member, const OrvBRawReadParam& p) { return member.get(p) + 1000.0; }

void MakeCurve(OrvZCnvPolyLine& curve, int n, double scale, double offset) {
  std::vector<_ORVZVECTOR2> points;
  for (int i = 0; i < n; ++i) points.push_back({static_cast<double>(i), i * scale + offset});
  curve.SetPoints(points.data(), n, false);
}

void MakeMapList(OrvBRawReadParam::MapDataList& list, int points, double shift) {
  OrvBRawReadParam::MapData map;
  map.Elements.Create(1);
  OrvBRawReadParam::MapDataElement& element = map.Elements.m_pData[0];
  element.MapWB = {0.3127 + shift, 0.3290};
  element.Src.Create(points);
  element.Dst.Create(points);
  for (int i = 0; i < points; ++i) {
    element.Src.m_pData[i] = {0.2 + 0.01 * i + shift, 0.3, 0.5};
    element.Dst.m_pData[i] = {0.25 + 0.01 * i, 0.35 + shift, 0.5};
  }
  list.Reset();
  list.AddTail(map);
}

void FillFullSet(OrvBRawReadParam& p) {
  int k = 0;
  for (const ScalarMember& member : ScalarMembers()) member.set(p, member.defaultValue + 3.0 + 0.25 * k++);
  // Photo style -1 is a style, so the shifts behind it count.
  p.m_PanaPhotoStyle = -1;

  for (int i = 0; i < 3; ++i) MakeCurve(p.m_ShadingCurve[i], 3 + i, 0.5, 0.1 * i);
  MakeCurve(p.m_BrightnessNonlinear.m_Curve[1], 4, 0.9, 0.0);
  p.m_BrightnessNonlinear.m_dEnv[2] = 1.5;
  for (int i = 0; i < 9; ++i) p.m_Matrix[i] = 0.1 * (i + 1);
  MakeMapList(p.m_MapData, 3, 0.0);
  MakeCurve(p.m_NonLinear.m_Curve[2], 5, 0.8, 0.05);
  p.m_NonLinear.m_dEnv[0] = 50.0;
  for (int i = 0; i < 9; ++i) p.m_SatMatrix[i] = 1.0 + 0.01 * i;
  for (int i = 0; i < 9; ++i) p.m_MixerMatrix[i] = 2.0 - 0.01 * i;
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < OrvBRawReadParam::TONE_TABLE_SIZE; ++i) {
      p.m_ToneTable[t].m_pData[i] = static_cast<uint16_t>((i * (t + 1)) % 4088);
    }
  }
  for (int i = 0; i < 4; ++i) p.m_GPChannelLevel[i] = static_cast<int16_t>(100 + i);
  for (int i = 0; i < 4; ++i) p.m_GPArea[i] = 10 * (i + 1);
  MakeCurve(p.m_ToneCurve, 6, 1.1, 0.0);
  MakeCurve(p.m_ToneNonlinear.m_Curve[0], 3, 0.7, 0.2);
  p.m_ToneNonlinear.m_dEnv[4] = 2.0;
  MakeCurve(p.m_DistortionCurve, 4, 0.01, 1.0);
  MakeCurve(p.m_RBCurveR, 3, 0.001, 1.0);
  MakeCurve(p.m_RBCurveB, 3, 0.002, 1.0);
  p.m_LensName = "Test Lens 50mm";
  {
    auto* profile = new OrvZLensProfile();
    profile->Maker = "Maker";
    profile->CropFactor = 1.5;
    p.m_LensProfileData.SetContents(profile, sizeof(OrvZLensProfile));
  }
  for (int i = 0; i < 4; ++i) MakeCurve(p.m_UToneCurve[i], 2 + i, 1.0 - 0.1 * i, 0.0);
  MakeCurve(p.m_UToneCurveL, 4, 0.95, 0.01);
  for (int i = 0; i < 4; ++i) p.m_OBValue[i] = static_cast<int16_t>(64 + i);
  for (int i = 0; i < 12; ++i) p.m_ID3Ds[i] = static_cast<uint8_t>('A' + i);
  for (int i = 0; i < 8; ++i) p.m_RA_PersCorrPoint[i] = 0.1 * (i + 1);
  for (int i = 0; i < 8; ++i) p.m_RA_PersCorrHVPoint[i] = 0.2 * (i + 1);
  OrvZBuffer<_ORVZVECTOR3>* vectors[6] = {&p.m_FCCSrc, &p.m_FCCDst, &p.m_CCTSrc, &p.m_CCTDst, &p.m_LESrc, &p.m_LEDst};
  for (int b = 0; b < 6; ++b) {
    vectors[b]->Create(2 + b);
    for (int i = 0; i < 2 + b; ++i) vectors[b]->m_pData[i] = {0.1 * (i + 1), 0.2 * (b + 1), 0.5 + 0.01 * i};
  }
  for (int i = 0; i < 9; ++i) p.m_Sensor2sRGB[i] = 0.5 + 0.1 * i;
  p.m_RectList.AddTail(OrvZRect(1, 2, 3, 4));
  p.m_RectList.AddTail(OrvZRect(5, 6, 7, 8));
  {
    auto* set = new OrvZPixelCopyMgr::OrvZPixelCopyFastAccess(true);
    set->m_Key.Add(1234);
    p.m_PixelCopyData.SetContents(set, sizeof(*set));
    auto* holder = new OrvZPixelCopyParam();
    auto* second = new OrvZPixelCopyMgr::OrvZPixelCopyFastAccess(true);
    second->m_Key.Add(5678);
    holder->SetContents(second, sizeof(*second));
    p.m_PixelCopyParam.Attach(holder);
  }
  for (int i = 0; i < 9; ++i) p.m_OFMatrix[i] = 0.9 + 0.02 * i;
  p.m_MultiAreaWBR.SetSize(2, 3);
  p.m_MultiAreaWBB.SetSize(3, 2);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) p.m_MultiAreaWBR.RowData[r].Data[c] = 1.0 + 0.1 * r + 0.01 * c;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) p.m_MultiAreaWBB.RowData[r].Data[c] = 2.0 + 0.1 * r + 0.01 * c;
  }
  p.m_MultiISData.SetContents(new OrvZObjContents(), 0);
  p.m_SensorSize[0] = 36.0;
  p.m_SensorSize[1] = 24.0;
  p.m_SensorPixelSize[0] = 0.006;
  p.m_SensorPixelSize[1] = 0.006;
  p.m_SensorRangeData.Create(2);
  for (int i = 0; i < 2; ++i) {
    OrvBRawReadParam::_SensorRangeData& range = p.m_SensorRangeData.m_pData[i];
    range.Low = 10.0 * i;
    range.High = 100.0 + i;
    range.Count = 2;
    range.Pairs.Create(2);
    range.Pairs.m_pData[0] = OrvZPoint(i, 2 * i);
    range.Pairs.m_pData[1] = OrvZPoint(3 * i, 4 * i + 1);
  }
  p.m_ExtraValues[0] = 0x0102030405060708u;
  p.m_ExtraValues[1] = 42;
  OrvZPCParam area;
  area.m_lAreaNo = 3;
  area.m_dHue = 12.5;
  area.m_listPolygon.AddTail(OrvZPoint(1, 1));
  p.m_PCParamList.AddTail(area);
  area.m_lAreaNo = 4;
  p.m_PCParamList2.AddTail(area);
  p.m_PCParamList2.AddTail(area);
}

}  // namespace orvbtest
