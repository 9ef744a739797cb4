// Construction, copying and assignment of the RAW-reader parameter set and of its colour-map list.
#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include <algorithm>
#include <cstring>

namespace {

bool KeyMade(const OrvZCacheManKey& key) { return key.m_key1.m_ulKey != 0 || key.m_key2.m_ulKey != 0; }

void AddKeyHalves(OrvZCacheManKey& key, const OrvZCacheManKey& part) {
  key.Add(part.m_key1.m_ulKey);
  key.Add(part.m_key2.m_ulKey);
}

// A curve takes the other's points and both cache keys, reusing its own storage.
void AssignCurve(OrvZCnvPolyLine& to, const OrvZCnvPolyLine& from) { to = from; }

// Tone tables keep their blocks: at most as many entries move as both tables hold.
void AssignToneTable(OrvZBuffer<uint16_t>& to, const OrvZBuffer<uint16_t>& from) {
  if (to.m_pData == nullptr || from.m_pData == nullptr) return;
  const int32_t n = std::min({to.m_lCount, from.m_lCount, OrvBRawReadParam::TONE_TABLE_SIZE});
  std::memcpy(to.m_pData, from.m_pData, static_cast<size_t>(n) * sizeof(uint16_t));
}

template <size_t N, class T>
void CopyArray(T (&to)[N], const T (&from)[N]) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

}  // namespace

// ---- colour-map records ------------------------------------------------------------------------

OrvBRawReadParam::MapDataElement::MapDataElement(const MapDataElement& other)
    : MapWB(other.MapWB), Src(other.Src), Dst(other.Dst), Key(other.Key) {}

OrvBRawReadParam::MapDataElement& OrvBRawReadParam::MapDataElement::operator=(const MapDataElement& other) {
  if (this == &other) return *this;
  MapWB = other.MapWB;
  Src = other.Src;
  Dst = other.Dst;
  Key = other.Key;
  return *this;
}

const OrvZCacheManKey& OrvBRawReadParam::MapDataElement::GetKey() const {
  if (KeyMade(Key)) return Key;
  OrvZCacheManKey key;
  const int32_t n = Src.UsedOrCount();
  if (n <= 0 || Src.m_pData == nullptr) {
    key.m_key2.m_ulKey = EMPTY_MAP_ELEMENT_KEY;
  } else {
    key.AddDouble(MapWB.x);
    key.AddDouble(MapWB.y);
    const int32_t pairs = Dst.m_pData != nullptr ? std::min(n, Dst.UsedOrCount()) : 0;
    for (int32_t i = 0; i < n; ++i) {
      key.AddDouble(Src.m_pData[i].x);
      key.AddDouble(Src.m_pData[i].y);
      key.AddDouble(Src.m_pData[i].z);
      // A destination shorter than the source has no partner for the remaining points.
      if (i < pairs) {
        key.AddDouble(Dst.m_pData[i].x);
        key.AddDouble(Dst.m_pData[i].y);
        key.AddDouble(Dst.m_pData[i].z);
      }
    }
  }
  Key = key;
  return Key;
}

OrvBRawReadParam::MapData::MapData(const MapData& other) : Elements(other.Elements), Key(other.Key) {}

OrvBRawReadParam::MapData& OrvBRawReadParam::MapData::operator=(const MapData& other) {
  if (this == &other) return *this;
  Elements = other.Elements;
  Key = other.Key;
  return *this;
}

const OrvZCacheManKey& OrvBRawReadParam::MapData::GetKey() const {
  if (KeyMade(Key)) return Key;
  OrvZCacheManKey key;
  const int32_t n = Elements.m_pData != nullptr ? Elements.UsedOrCount() : 0;
  for (int32_t i = 0; i < n; ++i) AddKeyHalves(key, Elements.m_pData[i].GetKey());
  Key = key;
  return Key;
}

OrvBRawReadParam::MapDataList::MapDataList(const MapDataList& other) : OrvZListTemplate<MapData>(other) {
  Key = other.Key;
}

OrvBRawReadParam::MapDataList& OrvBRawReadParam::MapDataList::operator=(const MapDataList& other) {
  if (this == &other) return *this;
  CopyFrom(other);
  Key = other.Key;
  return *this;
}

const OrvZCacheManKey& OrvBRawReadParam::MapDataList::GetKey() const {
  if (KeyMade(Key)) return Key;
  OrvZCacheManKey key;
  MapDataList& self = const_cast<MapDataList&>(*this);  // index lookups move the cached position
  const int32_t n = self.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const MapData* map = self.GetAt(i);
    if (map != nullptr) AddKeyHalves(key, map->GetKey());
  }
  Key = key;
  return Key;
}

void OrvBRawReadParam::MapDataList::Assign(const MapDataList& other) {
  if (this == &other) return;
  // Keys not made yet are made first: two lists whose keys were never made would otherwise both
  // read as "0, 0" and a changed list would never be copied.
  if (GetKey() == other.GetKey()) return;
  CopyFrom(other);
  Key = other.Key;
}

void OrvBRawReadParam::MapDataList::CopyFrom(const MapDataList& other) {
  if (this == &other) return;
  RemoveAll();
  MapDataList& source = const_cast<MapDataList&>(other);
  const int32_t n = source.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const MapData* map = source.GetAt(i);
    if (map != nullptr) AddTail(*map);
  }
}

void OrvBRawReadParam::MapDataList::Reset() {
  RemoveAll();
  Key = OrvZCacheManKey();
}

// ---- the set -------------------------------------------------------------------------------------

OrvBRawReadParam::OrvBRawReadParam() {
  for (OrvZBuffer<uint16_t>& table : m_ToneTable) {
    // A table that cannot be had stays empty; copies then move only what both tables hold.
    if (table.Alloc(TONE_TABLE_SIZE, true) != nullptr) {
      std::memset(table.m_pData, 0, sizeof(uint16_t) * TONE_TABLE_SIZE);
    }
  }
  for (OrvZCnvPolyLine& curve : m_UToneCurve) curve.Clear();
  m_UToneCurveL.Clear();
}

OrvBRawReadParam::OrvBRawReadParam(const OrvBRawReadParam& other) : OrvBRawReadParam() {
  m_lLifeMarker = MARK_COPIED;
  CopyMembers(other, true);
}

OrvBRawReadParam::~OrvBRawReadParam() = default;

void OrvBRawReadParam::Assign(const OrvBRawReadParam& other) {
  if (this == &other) return;
  CopyMembers(other, false);
}

void OrvBRawReadParam::CopyMembers(const OrvBRawReadParam& o, bool fresh) {
  m_TMCMethod = o.m_TMCMethod;
  m_TMCDir = o.m_TMCDir;
  m_TMCFact = o.m_TMCFact;
  m_TMCFactGb = o.m_TMCFactGb;
  m_ShadingMethod = o.m_ShadingMethod;
  m_ShadingFactor = o.m_ShadingFactor;
  for (int i = 0; i < 3; ++i) AssignCurve(m_ShadingCurve[i], o.m_ShadingCurve[i]);
  m_ShadingAng = o.m_ShadingAng;
  m_ShadingCenterFactWidth = o.m_ShadingCenterFactWidth;
  m_ShadingCenterFactHeight = o.m_ShadingCenterFactHeight;
  m_ShadingCenterTarget = o.m_ShadingCenterTarget;
  m_bShadingApply = o.m_bShadingApply;

  m_DevelopMethod = o.m_DevelopMethod;
  m_DCMethod = o.m_DCMethod;
  CopyDevelopNRParam(o);
  m_DefaultNRLevel = o.m_DefaultNRLevel;
  m_DefaultRandomNRLevel = o.m_DefaultRandomNRLevel;
  m_DefaultCromaLPFLevel = o.m_DefaultCromaLPFLevel;
  m_DefaultRPFLevel = o.m_DefaultRPFLevel;
  m_DevelopMode = o.m_DevelopMode;

  m_WBMethod = o.m_WBMethod;
  m_WBR = o.m_WBR;
  m_WBB = o.m_WBB;
  m_ColorTemp = o.m_ColorTemp;
  m_DeltaBlackBody = o.m_DeltaBlackBody;
  m_OBShift = o.m_OBShift;
  m_ApplyFact4MultiAreaAWB = o.m_ApplyFact4MultiAreaAWB;

  m_BrightnessNonlinear = o.m_BrightnessNonlinear;
  m_BrightnessMethod = o.m_BrightnessMethod;
  m_Brightness = o.m_Brightness;
  m_FactPIPEC = o.m_FactPIPEC;
  m_MethodPIPEC = o.m_MethodPIPEC;
  m_FactORVPIPEC = o.m_FactORVPIPEC;
  m_ModePIPEC = o.m_ModePIPEC;
  m_FactHilight = o.m_FactHilight;
  m_FactShadow = o.m_FactShadow;

  m_ColorSpace = o.m_ColorSpace;
  CopyArray(m_Matrix, o.m_Matrix);
  m_Gamma = o.m_Gamma;
  m_bUseCameraMatrix = o.m_bUseCameraMatrix;
  m_CS = o.m_CS;
  m_InputCS = o.m_InputCS;
  m_ZRPLocalVersion = o.m_ZRPLocalVersion;
  if (fresh) {
    m_MapData = o.m_MapData;
  } else {
    m_MapData.Assign(o.m_MapData);
  }
  m_NonLinear = o.m_NonLinear;

  m_SatMethod = o.m_SatMethod;
  m_Saturation = o.m_Saturation;
  CopyArray(m_SatMatrix, o.m_SatMatrix);
  m_SatStep = o.m_SatStep;
  CopyArray(m_MixerMatrix, o.m_MixerMatrix);
  m_eNegPosState = o.m_eNegPosState;
  m_fFilmWBR = o.m_fFilmWBR;
  m_fFilmWBB = o.m_fFilmWBB;
  m_fFilmOBRate = o.m_fFilmOBRate;
  m_bSupportNegPos = o.m_bSupportNegPos;

  m_EffectMethod = o.m_EffectMethod;
  m_EffectLensSharpAngle = o.m_EffectLensSharpAngle;
  m_EffectLensSharpFactor = o.m_EffectLensSharpFactor;
  m_EffectLensSharpCenterFactorWidth = o.m_EffectLensSharpCenterFactorWidth;
  m_EffectLensSharpCenterFactorHeight = o.m_EffectLensSharpCenterFactorHeight;
  m_EffectLensSharpFilterType = o.m_EffectLensSharpFilterType;
  m_EffectLensSharpFilterAngle = o.m_EffectLensSharpFilterAngle;
  m_EffectLensSharpRange = o.m_EffectLensSharpRange;

  m_SharpMethod = o.m_SharpMethod;
  m_SharpFactor = o.m_SharpFactor;
  m_SharpFilterSize = o.m_SharpFilterSize;
  m_SharpMinLevel = o.m_SharpMinLevel;
  m_SharpMaxLevel = o.m_SharpMaxLevel;
  m_Factor_NR = o.m_Factor_NR;
  m_Factor_High = o.m_Factor_High;
  m_DotRemoveLevel = o.m_DotRemoveLevel;
  m_SharpFactorForMinus = o.m_SharpFactorForMinus;
  m_SharpAntiCromaLevel = o.m_SharpAntiCromaLevel;
  m_bAutoNoiseLevel = o.m_bAutoNoiseLevel;
  m_SharpStep = o.m_SharpStep;
  m_bSharpDotRemove = o.m_bSharpDotRemove;
  m_bSharpNRFromUI = o.m_bSharpNRFromUI;
  m_SharpGIUSMSigma = o.m_SharpGIUSMSigma;
  m_bOlympusNoiseCut = o.m_bOlympusNoiseCut;
  m_SharpUSMFactor = o.m_SharpUSMFactor;
  m_SharpUSMSigma = o.m_SharpUSMSigma;
  m_SharpUSMDiffThreshold = o.m_SharpUSMDiffThreshold;
  m_MacroFactor = o.m_MacroFactor;
  m_MacroRingingCtrl = o.m_MacroRingingCtrl;
  m_MacroPerUSM = o.m_MacroPerUSM;
  m_NRMethod = o.m_NRMethod;
  m_NRFactor = o.m_NRFactor;
  m_NRLevel = o.m_NRLevel;
  m_NRUnsharpFact = o.m_NRUnsharpFact;
  m_ICRMethod = o.m_ICRMethod;
  m_ICRFactor = o.m_ICRFactor;
  m_ICRLevel = o.m_ICRLevel;
  m_AVGCMethod = o.m_AVGCMethod;
  m_AVGCDotGain = o.m_AVGCDotGain;

  m_ToneMethod = o.m_ToneMethod;
  for (int i = 0; i < 3; ++i) AssignToneTable(m_ToneTable[i], o.m_ToneTable[i]);
  m_ColorClip = o.m_ColorClip;
  m_HalfResolutionFact = o.m_HalfResolutionFact;
  m_DarkCorrect = o.m_DarkCorrect;
  m_StitchCorrect = o.m_StitchCorrect;
  m_DiagMode = o.m_DiagMode;
  m_CameraParam = o.m_CameraParam;
  m_CameraParam2 = o.m_CameraParam2;

  m_GPHeaderBytes = o.m_GPHeaderBytes;
  m_GPWidth = o.m_GPWidth;
  m_GPHeight = o.m_GPHeight;
  m_GPpfRaw = o.m_GPpfRaw;
  m_GPCaTopLeft = o.m_GPCaTopLeft;
  CopyArray(m_GPChannelLevel, o.m_GPChannelLevel);
  m_GPMaxLevel = o.m_GPMaxLevel;
  CopyArray(m_GPArea, o.m_GPArea);
  m_GPLineBytes = o.m_GPLineBytes;
  m_GPSensorSize = o.m_GPSensorSize;
  m_GPFocalLength = o.m_GPFocalLength;
  m_GPFocalLength35 = o.m_GPFocalLength35;

  m_Tone2Method = o.m_Tone2Method;
  AssignCurve(m_ToneCurve, o.m_ToneCurve);
  m_ToneNonlinear = o.m_ToneNonlinear;
  m_bNewToneMode = o.m_bNewToneMode;
  m_bUseCameraTone = o.m_bUseCameraTone;
  m_AvgToneMode = o.m_AvgToneMode;
  m_AvgSharpMode = o.m_AvgSharpMode;
  m_bValidSharpnessAfter4PENTAX = o.m_bValidSharpnessAfter4PENTAX;
  m_SharpnessAfter4PENTAX_fFactP = o.m_SharpnessAfter4PENTAX_fFactP;
  m_SharpnessAfter4PENTAX_nCorP = o.m_SharpnessAfter4PENTAX_nCorP;
  m_SharpnessAfter4PENTAX_nClipP = o.m_SharpnessAfter4PENTAX_nClipP;
  m_SharpnessAfter4PENTAX_fFactM = o.m_SharpnessAfter4PENTAX_fFactM;
  m_SharpnessAfter4PENTAX_nCorM = o.m_SharpnessAfter4PENTAX_nCorM;
  m_SharpnessAfter4PENTAX_nClipM = o.m_SharpnessAfter4PENTAX_nClipM;
  m_ContrastMethod = o.m_ContrastMethod;
  m_Contrast = o.m_Contrast;
  m_ContrastCenter = o.m_ContrastCenter;
  m_ContrastGamma = o.m_ContrastGamma;
  m_ContrastStep = o.m_ContrastStep;
  m_LocalContrast = o.m_LocalContrast;
  m_nDehaze = o.m_nDehaze;

  m_DistortionMethod = o.m_DistortionMethod;
  m_DistortionAdoptFact = o.m_DistortionAdoptFact;
  AssignCurve(m_DistortionCurve, o.m_DistortionCurve);
  m_DistortionZoomType = o.m_DistortionZoomType;
  m_DistortionZoomQuality = o.m_DistortionZoomQuality;
  m_DistortionBlendInfNearFact = o.m_DistortionBlendInfNearFact;
  m_DistortionPow3Fact = o.m_DistortionPow3Fact;
  m_DistortionPow5Fact = o.m_DistortionPow5Fact;
  m_DistortionCenterX = o.m_DistortionCenterX;
  m_DistortionCenterY = o.m_DistortionCenterY;
  m_bDistortionOption1 = o.m_bDistortionOption1;
  m_bDistortionOption2 = o.m_bDistortionOption2;

  m_ColorLimitMethod = o.m_ColorLimitMethod;
  m_ColorLimitLFact = o.m_ColorLimitLFact;
  m_ColorLimitHFact = o.m_ColorLimitHFact;
  m_ColorLimitHighestFact = o.m_ColorLimitHighestFact;
  m_ColorLimitExpandDynamicRange = o.m_ColorLimitExpandDynamicRange;
  m_bHilightColorRecover = o.m_bHilightColorRecover;
  m_ColorLimitGLFact = o.m_ColorLimitGLFact;
  m_ColorLimitGHFact = o.m_ColorLimitGHFact;

  m_RBMethod = o.m_RBMethod;
  m_RBAdoptFactR = o.m_RBAdoptFactR;
  m_RBAdoptFactB = o.m_RBAdoptFactB;
  AssignCurve(m_RBCurveR, o.m_RBCurveR);
  AssignCurve(m_RBCurveB, o.m_RBCurveB);
  m_RBLinearFactR = o.m_RBLinearFactR;
  m_RBLinearFactB = o.m_RBLinearFactB;
  m_RBCenterX = o.m_RBCenterX;
  m_RBCenterY = o.m_RBCenterY;
  m_bRBApply = o.m_bRBApply;

  m_LensName = o.m_LensName;
  m_LensInfoValue = o.m_LensInfoValue;
  m_bLensProfile = o.m_bLensProfile;
  m_LensProfileFact1 = o.m_LensProfileFact1;
  m_LensProfileFact2 = o.m_LensProfileFact2;
  m_LensProfileFact3 = o.m_LensProfileFact3;
  m_LensProfileIndex = o.m_LensProfileIndex;
  m_LensProfileFact4 = o.m_LensProfileFact4;
  m_LensProfileFact5 = o.m_LensProfileFact5;
  m_LensProfileFact6 = o.m_LensProfileFact6;
  m_LensProfileData = o.m_LensProfileData;

  m_CShadMethod = o.m_CShadMethod;
  m_CShadKelvin = o.m_CShadKelvin;
  m_CShadDelta = o.m_CShadDelta;
  m_UToneMethod = o.m_UToneMethod;
  m_nUToneBkLevel = o.m_nUToneBkLevel;
  for (int i = 0; i < 4; ++i) AssignCurve(m_UToneCurve[i], o.m_UToneCurve[i]);
  m_UToneRGBType = o.m_UToneRGBType;
  m_UToneRType = o.m_UToneRType;
  m_UToneGType = o.m_UToneGType;
  m_UToneBType = o.m_UToneBType;
  AssignCurve(m_UToneCurveL, o.m_UToneCurveL);
  m_UToneLType = o.m_UToneLType;
  m_BkLevel2 = o.m_BkLevel2;
  m_WhiteLevel = o.m_WhiteLevel;
  m_bSurfaceColorClipEX = o.m_bSurfaceColorClipEX;
  m_FactL = o.m_FactL;
  m_FactH = o.m_FactH;

  m_HPMethod = o.m_HPMethod;
  m_HP_WtTh = o.m_HP_WtTh;
  m_HPFact1 = o.m_HPFact1;
  m_HPFact2 = o.m_HPFact2;
  m_OBMethod = o.m_OBMethod;
  CopyArray(m_OBValue, o.m_OBValue);
  m_ToneOSMethod = o.m_ToneOSMethod;
  m_ID3D = o.m_ID3D;
  CopyArray(m_ID3Ds, o.m_ID3Ds);
  m_3DStdDev = o.m_3DStdDev;
  m_ToneSpace = o.m_ToneSpace;
  m_PanaPhotoStyle = o.m_PanaPhotoStyle;
  m_PanaContrastShift = o.m_PanaContrastShift;
  m_PanaSaturationShift = o.m_PanaSaturationShift;
  m_PanaContrastShiftF = o.m_PanaContrastShiftF;
  m_PanaSaturationShiftF = o.m_PanaSaturationShiftF;

  m_RotAffineMethod = o.m_RotAffineMethod;
  m_RA_RotateAng = o.m_RA_RotateAng;
  m_RA_VirticalAffineFact = o.m_RA_VirticalAffineFact;
  m_RA_HorizontalAffineFact = o.m_RA_HorizontalAffineFact;
  m_RA_ShiftAng = o.m_RA_ShiftAng;
  m_PersCorrectionMethod = o.m_PersCorrectionMethod;
  m_RA_PersCorrType = o.m_RA_PersCorrType;
  CopyArray(m_RA_PersCorrPoint, o.m_RA_PersCorrPoint);
  CopyArray(m_RA_PersCorrHVPoint, o.m_RA_PersCorrHVPoint);
  m_RA_PersCorrAspect = o.m_RA_PersCorrAspect;

  m_FineColorControlMethod = o.m_FineColorControlMethod;
  m_FCC_Ver5Mode = o.m_FCC_Ver5Mode;
  m_FCCSrc = o.m_FCCSrc;
  m_FCCDst = o.m_FCCDst;
  m_ColorConversionToolMethod = o.m_ColorConversionToolMethod;
  m_CCTSrc = o.m_CCTSrc;
  m_CCTDst = o.m_CCTDst;
  m_LuminanceEqualizerMethod = o.m_LuminanceEqualizerMethod;
  m_LESrc = o.m_LESrc;
  m_LEDst = o.m_LEDst;
  m_USMMethod = o.m_USMMethod;
  m_USMFactor = o.m_USMFactor;
  m_USMRadius = o.m_USMRadius;
  m_USMThreshold = o.m_USMThreshold;
  CopyArray(m_Sensor2sRGB, o.m_Sensor2sRGB);

  m_ZoomFact = o.m_ZoomFact;
  m_ReduceMethod = o.m_ReduceMethod;
  m_RectList = o.m_RectList;
  m_PixelCopyData = o.m_PixelCopyData;
  // A holder of its own that shares the other holder's set (or none).
  m_PixelCopyParam = o.m_PixelCopyParam;
  m_SDCMethodMethod = o.m_SDCMethodMethod;
  m_SDCTblNo = o.m_SDCTblNo;
  m_SDCShadowCorrect = o.m_SDCShadowCorrect;
  m_PENTAX_nKey = o.m_PENTAX_nKey;
  m_PENTAX_nContEnhance = o.m_PENTAX_nContEnhance;
  m_PENTAX_nContHilight = o.m_PENTAX_nContHilight;
  m_PENTAX_nContShadow = o.m_PENTAX_nContShadow;
  m_OFMethod = o.m_OFMethod;
  CopyArray(m_OFMatrix, o.m_OFMatrix);
  m_MultiAreaWBR.Assign(o.m_MultiAreaWBR);
  m_MultiAreaWBB.Assign(o.m_MultiAreaWBB);
  m_MultiISMethod = o.m_MultiISMethod;
  // m_MultiISData stays: it is the develop manager's run-time data of this set.
  m_indexDevelopImage = o.m_indexDevelopImage;
  m_bAfterVer5 = o.m_bAfterVer5;
  CopyArray(m_SensorSize, o.m_SensorSize);
  CopyArray(m_SensorPixelSize, o.m_SensorPixelSize);
  m_SensorRangeType = o.m_SensorRangeType;
  m_SensorRangeData = o.m_SensorRangeData;
  m_fCMapSatLimit = o.m_fCMapSatLimit;
  m_fCMapFixuvLen = o.m_fCMapFixuvLen;
  m_bExtraFlag1 = o.m_bExtraFlag1;
  m_bExtraFlag2 = o.m_bExtraFlag2;
  CopyArray(m_ExtraValues, o.m_ExtraValues);
  m_PCParamList = o.m_PCParamList;
  m_nPCParamListValue = o.m_nPCParamListValue;
  // m_bPCParamListFlag stays.
  m_PCParamList2 = o.m_PCParamList2;
  m_nPCParamList2Value = o.m_nPCParamList2Value;
  m_bPCParamList2Flag = o.m_bPCParamList2Flag;
}

void OrvBRawReadParam::CopyDevelopNRParam(const OrvBRawReadParam& o) {
  m_RDUseLevel = o.m_RDUseLevel;
  m_bColorDiffScale = o.m_bColorDiffScale;
  m_AvgUseLevel = o.m_AvgUseLevel;
  m_DevelopNRLevel = o.m_DevelopNRLevel;
  m_CromaLPFLevel = o.m_CromaLPFLevel;
  m_BandNRLevel = o.m_BandNRLevel;
  m_RapplicateRate = o.m_RapplicateRate;
  m_CromaNRVTMode = o.m_CromaNRVTMode;
  m_DevelopNR2Level = o.m_DevelopNR2Level;
  m_bCromaNRVer5Mode = o.m_bCromaNRVer5Mode;
  m_RPFLevel = o.m_RPFLevel;
  m_F66Version = o.m_F66Version;
  m_NRMode = o.m_NRMode;
  m_SkinBeautyLevel = o.m_SkinBeautyLevel;
  m_SkinResolutionFact = o.m_SkinResolutionFact;
  m_AddNoiseLevel = o.m_AddNoiseLevel;
  m_AddNoiseFineness = o.m_AddNoiseFineness;
  m_NRNsdFact = o.m_NRNsdFact;
}
