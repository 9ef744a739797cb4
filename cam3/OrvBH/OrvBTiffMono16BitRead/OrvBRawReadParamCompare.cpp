// Comparison of two RAW-reader parameter sets and of two colour-map lists. The develop manager
// calls it on every parameter change, so it allocates nothing and stops at the first difference.
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kTolerance = 1e-10;
constexpr double kSquaredTolerance = 1e-20;
constexpr const char* kAssertSource = "OrvBRawReadHost.cpp";

// Equal, or |a - b| within 1e-10 of |b|.
bool Relative(double a, double b) { return a == b || std::fabs(a - b) <= kTolerance * std::fabs(b); }

// As Relative, with an absolute 1e-10 for |b| below 1.
bool RelativeWithFloor(double a, double b) {
  if (a == b) return true;
  const double limit = std::fabs(b) < 1.0 ? kTolerance : kTolerance * std::fabs(b);
  return std::fabs(a - b) <= limit;
}

// The length of a - b at most 1e-10 of the length of a, on squares.
bool Vector2(double ax, double ay, double bx, double by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return dx * dx + dy * dy <= kSquaredTolerance * (ax * ax + ay * ay);
}

bool Vector3(const double* a, const double* b) {
  const double dx = a[0] - b[0];
  const double dy = a[1] - b[1];
  const double dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz <= kSquaredTolerance * (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

bool Vector3(const _ORVZVECTOR3& a, const _ORVZVECTOR3& b) {
  const double va[3] = {a.x, a.y, a.z};
  const double vb[3] = {b.x, b.y, b.z};
  return Vector3(va, vb);
}

// A 3 x 3 matrix row by row.
bool MatrixRows(const double* a, const double* b) {
  return Vector3(a, b) && Vector3(a + 3, b + 3) && Vector3(a + 6, b + 6);
}

bool Curve(const OrvZCnvPolyLine& a, const OrvZCnvPolyLine& b) { return a.IsEqual(b); }

bool Nonlinear(const OrvZColorNonlinear& a, const OrvZColorNonlinear& b) { return a == b; }

int32_t UsedCount(const OrvZBuffer<_ORVZVECTOR3>& buffer) {
  return buffer.m_pData != nullptr ? buffer.UsedOrCount() : 0;
}

// Same used count and every vector within the tolerance of this side's.
bool VectorBuffers(const OrvZBuffer<_ORVZVECTOR3>& a, const OrvZBuffer<_ORVZVECTOR3>& b) {
  const int32_t n = UsedCount(a);
  if (n != UsedCount(b)) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (!Vector3(a.m_pData[i], b.m_pData[i])) return false;
  }
  return true;
}

// Colour-conversion points: a point whose third value is not a number is a two-value point, and
// meets only another such point.
bool ConversionBuffers(const OrvZBuffer<_ORVZVECTOR3>& a, const OrvZBuffer<_ORVZVECTOR3>& b) {
  const int32_t n = UsedCount(a);
  if (n != UsedCount(b)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const _ORVZVECTOR3& p = a.m_pData[i];
    const _ORVZVECTOR3& q = b.m_pData[i];
    if (!std::isnan(p.z)) {
      if (!Vector3(p, q)) return false;
      continue;
    }
    if (!std::isnan(q.z)) return false;
    const double pv[2] = {p.x, p.y};
    const double qv[2] = {q.x, q.y};
    for (int k = 0; k < 2; ++k) {
      if (std::isnan(pv[k]) != std::isnan(qv[k])) return false;
      if (!std::isnan(pv[k]) && !Relative(pv[k], qv[k])) return false;
    }
    if (!Vector2(p.x, p.y, q.x, q.y)) return false;
  }
  return true;
}

// Same row count, same element counts, and each row's difference strictly shorter than 1e-10 of
// this side's row. Identical rows are equal also when they are zero (a strict bound would make a
// zero row differ from itself and rebuild the develop on every change).
bool MultiArea(const OrvZMatrixN& a, const OrvZMatrixN& b) {
  if (a.Rows != b.Rows) return false;
  for (int32_t r = 0; r < a.Rows; ++r) {
    const OrvZVectorN& p = a.RowData[r];
    const OrvZVectorN& q = b.RowData[r];
    if (p.Count != q.Count) return false;
    double difference = 0.0;
    double length = 0.0;
    for (int32_t i = 0; i < p.Count; ++i) {
      const double d = p.Data[i] - q.Data[i];
      difference += d * d;
      length += p.Data[i] * p.Data[i];
    }
    if (difference == 0.0) continue;
    if (!(difference < kSquaredTolerance * length)) return false;
  }
  return true;
}

template <class T>
OrvZListTemplate<T>& Cursor(const OrvZListTemplate<T>& list) {
  return const_cast<OrvZListTemplate<T>&>(list);
}

bool Rects(const OrvZListTemplate<OrvZRect>& a, const OrvZListTemplate<OrvZRect>& b) { return a == b; }

bool PCParams(const OrvZListTemplate<OrvZPCParam>& a, const OrvZListTemplate<OrvZPCParam>& b) { return a == b; }

bool SameLensName(const OrvZString& a, const OrvZString& b) { return a.GetCodePage() == b.GetCodePage() && a == b; }

bool SameLensProfile(const OrvZObjContainer<OrvZLensProfile>& a, const OrvZObjContainer<OrvZLensProfile>& b) {
  const auto* p = static_cast<const OrvZLensProfile*>(a.m_pContents.load(std::memory_order_acquire));
  const auto* q = static_cast<const OrvZLensProfile*>(b.m_pContents.load(std::memory_order_acquire));
  if (p == nullptr || q == nullptr) return p == q;
  return p->IsEqual(*q);
}

bool SamePixelCopyHolder(const OrvZStDeleterEx<OrvZPixelCopyParam>& a, const OrvZStDeleterEx<OrvZPixelCopyParam>& b) {
  const OrvZPixelCopyParam* p = a.m_pObject;
  const OrvZPixelCopyParam* q = b.m_pObject;
  const bool pHolds = p != nullptr && p->GetSet() != nullptr;
  const bool qHolds = q != nullptr && q->GetSet() != nullptr;
  if (!pHolds || !qHolds) return pHolds == qHolds;
  return p->IsSameAs(*q);
}

// Up to sixteen 32-bit entries; the first 0 entry ends the identifier.
bool SameID3Ds(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < 16; ++i) {
    int32_t p = 0;
    int32_t q = 0;
    std::memcpy(&p, a + 4 * i, sizeof p);
    std::memcpy(&q, b + 4 * i, sizeof q);
    if (p != q) return false;
    if (p == 0) return true;
  }
  return true;
}

bool SensorRanges(const OrvZBuffer<OrvBRawReadParam::_SensorRangeData>& a,
                  const OrvZBuffer<OrvBRawReadParam::_SensorRangeData>& b) {
  const int32_t n = a.m_pData != nullptr ? a.UsedOrCount() : 0;
  if (n != (b.m_pData != nullptr ? b.UsedOrCount() : 0)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const OrvBRawReadParam::_SensorRangeData& p = a.m_pData[i];
    const OrvBRawReadParam::_SensorRangeData& q = b.m_pData[i];
    if (!Relative(p.Low, q.Low) || !Relative(p.High, q.High) || p.Count != q.Count) return false;
    const int32_t pairs = p.Pairs.m_pData != nullptr ? p.Pairs.UsedOrCount() : 0;
    if (pairs != (q.Pairs.m_pData != nullptr ? q.Pairs.UsedOrCount() : 0)) return false;
    for (int32_t k = 0; k < pairs; ++k) {
      if (!(p.Pairs.m_pData[k] == q.Pairs.m_pData[k])) return false;
    }
  }
  return true;
}

// The first n entries of this side's table, n being its own count. A shorter table on the other
// side differs (it has no entries there to compare).
bool ToneTable(const OrvZBuffer<uint16_t>& a, const OrvZBuffer<uint16_t>& b) {
  const int32_t n = a.m_pData != nullptr ? a.UsedOrCount() : 0;
  if (n == 0) return true;
  if (b.m_pData == nullptr || b.m_lCount < n) return false;
  return std::memcmp(a.m_pData, b.m_pData, static_cast<size_t>(n) * sizeof(uint16_t)) == 0;
}

template <size_t N, class T>
bool SameArray(const T (&a)[N], const T (&b)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

bool OrvBRawReadParam::MapDataList::operator==(const MapDataList& other) const {
  MapDataList& self = const_cast<MapDataList&>(*this);
  MapDataList& peer = const_cast<MapDataList&>(other);
  const int32_t n = self.GetCount();
  if (n != peer.GetCount()) return false;
  for (int32_t i = 0; i < n; ++i) {
    const MapData* a = self.GetAt(i);
    const MapData* b = peer.GetAt(i);
    if (a == nullptr || b == nullptr) {
      OrvZDebug::Assert(0, kAssertSource, __LINE__, "MapDataList::operator == ()", true, 0, nullptr,
                        "OrvBRawReadParam::MapDataList::operator ==");
      continue;
    }
    const int32_t count = a->Elements.m_pData != nullptr ? a->Elements.UsedOrCount() : 0;
    if (count != (b->Elements.m_pData != nullptr ? b->Elements.UsedOrCount() : 0)) return false;
    for (int32_t k = 0; k < count; ++k) {
      const MapDataElement& p = a->Elements.m_pData[k];
      const MapDataElement& q = b->Elements.m_pData[k];
      const _ORVZVECTOR2 d = p.Difference(q);
      if (!(d.x * d.x + d.y * d.y <= MapDataElement::SquaredTolerance() * p.SquaredLength())) return false;
      if (!VectorBuffers(p.Src, q.Src) || !VectorBuffers(p.Dst, q.Dst)) return false;
    }
  }
  return true;
}

bool OrvBRawReadParam::operator==(const OrvBRawReadParam& o) const {
  // 1. Tone mapping and shading.
  if (m_TMCMethod != o.m_TMCMethod || m_TMCDir != o.m_TMCDir || m_TMCFact != o.m_TMCFact ||
      m_TMCFactGb != o.m_TMCFactGb || m_ShadingMethod != o.m_ShadingMethod || !(m_ShadingFactor == o.m_ShadingFactor)) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (!Curve(m_ShadingCurve[i], o.m_ShadingCurve[i])) return false;
  }
  if (!(m_ShadingAng == o.m_ShadingAng) || !(m_ShadingCenterFactWidth == o.m_ShadingCenterFactWidth) ||
      !(m_ShadingCenterFactHeight == o.m_ShadingCenterFactHeight) || m_ShadingCenterTarget != o.m_ShadingCenterTarget ||
      m_bShadingApply != o.m_bShadingApply) {
    return false;
  }

  // 2. Develop method, noise, white balance, brightness curves.
  if (m_DevelopMethod != o.m_DevelopMethod || m_DCMethod != o.m_DCMethod || m_RDUseLevel != o.m_RDUseLevel ||
      m_AvgUseLevel != o.m_AvgUseLevel || m_DevelopNRLevel != o.m_DevelopNRLevel ||
      m_CromaLPFLevel != o.m_CromaLPFLevel || m_BandNRLevel != o.m_BandNRLevel ||
      m_RapplicateRate != o.m_RapplicateRate || m_CromaNRVTMode != o.m_CromaNRVTMode ||
      m_DevelopNR2Level != o.m_DevelopNR2Level || m_bCromaNRVer5Mode != o.m_bCromaNRVer5Mode ||
      m_RPFLevel != o.m_RPFLevel || m_F66Version != o.m_F66Version || m_NRMode != o.m_NRMode ||
      m_SkinBeautyLevel != o.m_SkinBeautyLevel || m_SkinResolutionFact != o.m_SkinResolutionFact ||
      m_AddNoiseLevel != o.m_AddNoiseLevel || m_AddNoiseFineness != o.m_AddNoiseFineness) {
    return false;
  }
  if (!Relative(m_NRNsdFact, o.m_NRNsdFact)) return false;
  if (m_DefaultNRLevel != o.m_DefaultNRLevel || m_DefaultRandomNRLevel != o.m_DefaultRandomNRLevel ||
      m_DefaultCromaLPFLevel != o.m_DefaultCromaLPFLevel || m_DefaultRPFLevel != o.m_DefaultRPFLevel ||
      m_DevelopMode != o.m_DevelopMode || m_bColorDiffScale != o.m_bColorDiffScale || m_WBMethod != o.m_WBMethod ||
      !(m_WBR == o.m_WBR) || !(m_WBB == o.m_WBB) || !(m_ColorTemp == o.m_ColorTemp) ||
      !(m_DeltaBlackBody == o.m_DeltaBlackBody) || !(m_OBShift == o.m_OBShift) ||
      m_ApplyFact4MultiAreaAWB != o.m_ApplyFact4MultiAreaAWB) {
    return false;
  }
  if (!Nonlinear(m_BrightnessNonlinear, o.m_BrightnessNonlinear)) return false;

  // 3. Brightness, colour space, colour maps.
  if (m_BrightnessMethod != o.m_BrightnessMethod || !(m_Brightness == o.m_Brightness) ||
      !(m_FactPIPEC == o.m_FactPIPEC) || m_MethodPIPEC != o.m_MethodPIPEC || !(m_FactORVPIPEC == o.m_FactORVPIPEC) ||
      m_ModePIPEC != o.m_ModePIPEC || !(m_FactHilight == o.m_FactHilight) || !(m_FactShadow == o.m_FactShadow) ||
      m_ColorSpace != o.m_ColorSpace) {
    return false;
  }
  if (!MatrixRows(m_Matrix, o.m_Matrix)) return false;
  if (!(m_Gamma == o.m_Gamma) || m_bUseCameraMatrix != o.m_bUseCameraMatrix || m_CS != o.m_CS ||
      m_InputCS != o.m_InputCS || m_ZRPLocalVersion != o.m_ZRPLocalVersion) {
    return false;
  }
  if (!(m_MapData == o.m_MapData)) return false;

  // 4. Nonlinear curves, saturation, negative film.
  if (!Nonlinear(m_NonLinear, o.m_NonLinear)) return false;
  if (m_SatMethod != o.m_SatMethod || m_Saturation != o.m_Saturation) return false;
  if (!MatrixRows(m_SatMatrix, o.m_SatMatrix) || m_SatStep != o.m_SatStep) return false;
  if (!MatrixRows(m_MixerMatrix, o.m_MixerMatrix)) return false;
  if (m_bSupportNegPos != o.m_bSupportNegPos || m_eNegPosState != o.m_eNegPosState) return false;
  if (!RelativeWithFloor(m_fFilmWBR, o.m_fFilmWBR) || !RelativeWithFloor(m_fFilmWBB, o.m_fFilmWBB) ||
      !RelativeWithFloor(m_fFilmOBRate, o.m_fFilmOBRate)) {
    return false;
  }

  // 5. Sharpening, noise cut, reading options, raw geometry.
  if (m_SharpMethod != o.m_SharpMethod || m_SharpFactor != o.m_SharpFactor ||
      m_SharpFilterSize != o.m_SharpFilterSize || !Relative(m_SharpMinLevel, o.m_SharpMinLevel)) {
    return false;
  }
  if (m_SharpMaxLevel != o.m_SharpMaxLevel || m_Factor_NR != o.m_Factor_NR || m_Factor_High != o.m_Factor_High ||
      m_DotRemoveLevel != o.m_DotRemoveLevel || m_SharpFactorForMinus != o.m_SharpFactorForMinus ||
      m_SharpAntiCromaLevel != o.m_SharpAntiCromaLevel || m_bAutoNoiseLevel != o.m_bAutoNoiseLevel ||
      m_SharpStep != o.m_SharpStep || m_bSharpDotRemove != o.m_bSharpDotRemove ||
      m_SharpUSMFactor != o.m_SharpUSMFactor || !(m_SharpUSMSigma == o.m_SharpUSMSigma) ||
      !(m_SharpUSMDiffThreshold == o.m_SharpUSMDiffThreshold) || m_MacroFactor != o.m_MacroFactor ||
      m_MacroRingingCtrl != o.m_MacroRingingCtrl || m_MacroPerUSM != o.m_MacroPerUSM ||
      m_bSharpNRFromUI != o.m_bSharpNRFromUI || !(m_SharpGIUSMSigma == o.m_SharpGIUSMSigma) ||
      m_bOlympusNoiseCut != o.m_bOlympusNoiseCut) {
    return false;
  }
  if (m_NRMethod != o.m_NRMethod || m_NRFactor != o.m_NRFactor || m_NRLevel != o.m_NRLevel ||
      m_NRUnsharpFact != o.m_NRUnsharpFact || m_ICRMethod != o.m_ICRMethod || m_ICRFactor != o.m_ICRFactor ||
      m_ICRLevel != o.m_ICRLevel || m_AVGCMethod != o.m_AVGCMethod || m_AVGCDotGain != o.m_AVGCDotGain ||
      m_ToneMethod != o.m_ToneMethod) {
    return false;
  }
  if (m_ColorClip != o.m_ColorClip || m_HalfResolutionFact != o.m_HalfResolutionFact ||
      m_DarkCorrect != o.m_DarkCorrect || m_StitchCorrect != o.m_StitchCorrect || m_DiagMode != o.m_DiagMode ||
      m_CameraParam != o.m_CameraParam || m_CameraParam2 != o.m_CameraParam2) {
    return false;
  }
  if (m_GPHeaderBytes != o.m_GPHeaderBytes || m_GPWidth != o.m_GPWidth || m_GPHeight != o.m_GPHeight ||
      m_GPpfRaw != o.m_GPpfRaw || m_GPCaTopLeft != o.m_GPCaTopLeft ||
      !SameArray(m_GPChannelLevel, o.m_GPChannelLevel) || m_GPMaxLevel != o.m_GPMaxLevel ||
      !SameArray(m_GPArea, o.m_GPArea) || m_GPLineBytes != o.m_GPLineBytes || !(m_GPSensorSize == o.m_GPSensorSize) ||
      !(m_GPFocalLength == o.m_GPFocalLength) || !(m_GPFocalLength35 == o.m_GPFocalLength35)) {
    return false;
  }

  // 6. Tone curve, sharpness after, contrast.
  if (m_Tone2Method != o.m_Tone2Method || !Curve(m_ToneCurve, o.m_ToneCurve) ||
      !Nonlinear(m_ToneNonlinear, o.m_ToneNonlinear)) {
    return false;
  }
  if (m_bNewToneMode != o.m_bNewToneMode || m_bUseCameraTone != o.m_bUseCameraTone ||
      m_AvgToneMode != o.m_AvgToneMode || m_AvgSharpMode != o.m_AvgSharpMode ||
      m_bValidSharpnessAfter4PENTAX != o.m_bValidSharpnessAfter4PENTAX ||
      !(m_SharpnessAfter4PENTAX_fFactP == o.m_SharpnessAfter4PENTAX_fFactP) ||
      m_SharpnessAfter4PENTAX_nCorP != o.m_SharpnessAfter4PENTAX_nCorP ||
      m_SharpnessAfter4PENTAX_nClipP != o.m_SharpnessAfter4PENTAX_nClipP ||
      !(m_SharpnessAfter4PENTAX_fFactM == o.m_SharpnessAfter4PENTAX_fFactM) ||
      m_SharpnessAfter4PENTAX_nCorM != o.m_SharpnessAfter4PENTAX_nCorM ||
      m_SharpnessAfter4PENTAX_nClipM != o.m_SharpnessAfter4PENTAX_nClipM) {
    return false;
  }
  if (m_ContrastMethod != o.m_ContrastMethod || !(m_Contrast == o.m_Contrast) ||
      !(m_ContrastCenter == o.m_ContrastCenter) || !(m_ContrastGamma == o.m_ContrastGamma) ||
      m_ContrastStep != o.m_ContrastStep || m_LocalContrast != o.m_LocalContrast || m_nDehaze != o.m_nDehaze) {
    return false;
  }

  // 7. Distortion and colour limit.
  if (m_DistortionMethod != o.m_DistortionMethod || !(m_DistortionAdoptFact == o.m_DistortionAdoptFact) ||
      !Curve(m_DistortionCurve, o.m_DistortionCurve)) {
    return false;
  }
  if (m_DistortionZoomType != o.m_DistortionZoomType || m_DistortionZoomQuality != o.m_DistortionZoomQuality ||
      !(m_DistortionBlendInfNearFact == o.m_DistortionBlendInfNearFact) ||
      !(m_DistortionPow3Fact == o.m_DistortionPow3Fact) || !(m_DistortionPow5Fact == o.m_DistortionPow5Fact) ||
      !(m_DistortionCenterX == o.m_DistortionCenterX) || !(m_DistortionCenterY == o.m_DistortionCenterY) ||
      m_bDistortionOption1 != o.m_bDistortionOption1 || m_bDistortionOption2 != o.m_bDistortionOption2) {
    return false;
  }
  if (m_ColorLimitMethod != o.m_ColorLimitMethod || m_ColorLimitLFact != o.m_ColorLimitLFact ||
      m_ColorLimitHFact != o.m_ColorLimitHFact || m_ColorLimitHighestFact != o.m_ColorLimitHighestFact ||
      !Relative(m_ColorLimitExpandDynamicRange, o.m_ColorLimitExpandDynamicRange) ||
      m_bHilightColorRecover != o.m_bHilightColorRecover || m_ColorLimitGLFact != o.m_ColorLimitGLFact ||
      m_ColorLimitGHFact != o.m_ColorLimitGHFact) {
    return false;
  }

  // 8. Tone tables.
  for (int i = 0; i < 3; ++i) {
    if (!ToneTable(m_ToneTable[i], o.m_ToneTable[i])) return false;
  }

  // 9. Lateral chromatic aberration and lens name.
  if (m_RBMethod != o.m_RBMethod || !(m_RBAdoptFactR == o.m_RBAdoptFactR) || !(m_RBAdoptFactB == o.m_RBAdoptFactB) ||
      !Curve(m_RBCurveR, o.m_RBCurveR) || !Curve(m_RBCurveB, o.m_RBCurveB) || !(m_RBLinearFactR == o.m_RBLinearFactR) ||
      !(m_RBLinearFactB == o.m_RBLinearFactB) || !(m_RBCenterX == o.m_RBCenterX) || !(m_RBCenterY == o.m_RBCenterY) ||
      m_bRBApply != o.m_bRBApply) {
    return false;
  }
  if (!SameLensName(m_LensName, o.m_LensName)) return false;

  // 10. Lens information and lens profile.
  if (!(m_LensInfoValue == o.m_LensInfoValue) || m_bLensProfile != o.m_bLensProfile ||
      !RelativeWithFloor(m_LensProfileFact1, o.m_LensProfileFact1) ||
      !Vector2(m_LensProfileFact2, m_LensProfileFact3, o.m_LensProfileFact2, o.m_LensProfileFact3)) {
    return false;
  }
  if (m_LensProfileIndex != o.m_LensProfileIndex || !(m_LensProfileFact4 == o.m_LensProfileFact4) ||
      !(m_LensProfileFact5 == o.m_LensProfileFact5) || !(m_LensProfileFact6 == o.m_LensProfileFact6) ||
      !SameLensProfile(m_LensProfileData, o.m_LensProfileData)) {
    return false;
  }

  // 11. Colour shading, user tone, hot pixels, optical black, 3D data.
  if (m_CShadMethod != o.m_CShadMethod || m_CShadKelvin != o.m_CShadKelvin || m_CShadDelta != o.m_CShadDelta ||
      m_UToneMethod != o.m_UToneMethod || m_nUToneBkLevel != o.m_nUToneBkLevel) {
    return false;
  }
  const int32_t uToneTypes[4] = {m_UToneRGBType, m_UToneRType, m_UToneGType, m_UToneBType};
  const int32_t otherUToneTypes[4] = {o.m_UToneRGBType, o.m_UToneRType, o.m_UToneGType, o.m_UToneBType};
  for (int i = 0; i < 4; ++i) {
    if (!Curve(m_UToneCurve[i], o.m_UToneCurve[i]) || uToneTypes[i] != otherUToneTypes[i]) return false;
  }
  if (!Curve(m_UToneCurveL, o.m_UToneCurveL) || m_UToneLType != o.m_UToneLType || m_BkLevel2 != o.m_BkLevel2 ||
      m_WhiteLevel != o.m_WhiteLevel) {
    return false;
  }
  if (m_HPMethod != o.m_HPMethod || !(m_HP_WtTh == o.m_HP_WtTh) || !(m_HPFact1 == o.m_HPFact1) ||
      !(m_HPFact2 == o.m_HPFact2) || m_bSurfaceColorClipEX != o.m_bSurfaceColorClipEX || m_FactL != o.m_FactL ||
      m_FactH != o.m_FactH || m_OBMethod != o.m_OBMethod || !SameArray(m_OBValue, o.m_OBValue) ||
      m_ToneOSMethod != o.m_ToneOSMethod || m_ID3D != o.m_ID3D || !Relative(m_3DStdDev, o.m_3DStdDev) ||
      m_ToneSpace != o.m_ToneSpace) {
    return false;
  }

  // 12. Geometry, colour tool methods, unsharp mask, sensor matrix, zoom.
  if (m_RotAffineMethod != o.m_RotAffineMethod || !(m_RA_RotateAng == o.m_RA_RotateAng) ||
      !(m_RA_VirticalAffineFact == o.m_RA_VirticalAffineFact) ||
      !(m_RA_HorizontalAffineFact == o.m_RA_HorizontalAffineFact) || !(m_RA_ShiftAng == o.m_RA_ShiftAng) ||
      m_PersCorrectionMethod != o.m_PersCorrectionMethod || m_RA_PersCorrType != o.m_RA_PersCorrType) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!Vector2(m_RA_PersCorrPoint[2 * i], m_RA_PersCorrPoint[2 * i + 1], o.m_RA_PersCorrPoint[2 * i],
                 o.m_RA_PersCorrPoint[2 * i + 1])) {
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!Vector2(m_RA_PersCorrHVPoint[2 * i], m_RA_PersCorrHVPoint[2 * i + 1], o.m_RA_PersCorrHVPoint[2 * i],
                 o.m_RA_PersCorrHVPoint[2 * i + 1])) {
      return false;
    }
  }
  if (!(m_RA_PersCorrAspect == o.m_RA_PersCorrAspect) || m_FineColorControlMethod != o.m_FineColorControlMethod ||
      m_ColorConversionToolMethod != o.m_ColorConversionToolMethod ||
      m_LuminanceEqualizerMethod != o.m_LuminanceEqualizerMethod || m_USMMethod != o.m_USMMethod ||
      m_FCC_Ver5Mode != o.m_FCC_Ver5Mode || m_USMFactor != o.m_USMFactor || !Relative(m_USMRadius, o.m_USMRadius) ||
      !Relative(m_USMThreshold, o.m_USMThreshold)) {
    return false;
  }
  if (!MatrixRows(m_Sensor2sRGB, o.m_Sensor2sRGB) || !(m_ZoomFact == o.m_ZoomFact)) return false;

  // 13. Pixel copy, reduction, SDC, PENTAX values, OF matrix, multi-image, multi-area gains.
  if (!m_PixelCopyData.IsSameAs(o.m_PixelCopyData) || !SamePixelCopyHolder(m_PixelCopyParam, o.m_PixelCopyParam)) {
    return false;
  }
  if (m_ReduceMethod != o.m_ReduceMethod || m_SDCMethodMethod != o.m_SDCMethodMethod || m_SDCTblNo != o.m_SDCTblNo ||
      !(m_SDCShadowCorrect == o.m_SDCShadowCorrect) || m_PENTAX_nKey != o.m_PENTAX_nKey ||
      m_PENTAX_nContEnhance != o.m_PENTAX_nContEnhance || m_PENTAX_nContHilight != o.m_PENTAX_nContHilight ||
      m_PENTAX_nContShadow != o.m_PENTAX_nContShadow || m_OFMethod != o.m_OFMethod) {
    return false;
  }
  if (!MatrixRows(m_OFMatrix, o.m_OFMatrix) || m_MultiISMethod != o.m_MultiISMethod ||
      m_indexDevelopImage != o.m_indexDevelopImage) {
    return false;
  }
  if (!MultiArea(m_MultiAreaWBR, o.m_MultiAreaWBR) || !MultiArea(m_MultiAreaWBB, o.m_MultiAreaWBB)) return false;

  // 14. Colour-map limits, flags, sensor sizes, rectangles, partial corrections.
  if (!(m_fCMapSatLimit == o.m_fCMapSatLimit) || !(m_fCMapFixuvLen == o.m_fCMapFixuvLen) ||
      m_bExtraFlag1 != o.m_bExtraFlag1 || m_bAfterVer5 != o.m_bAfterVer5 ||
      !Vector2(m_SensorSize[0], m_SensorSize[1], o.m_SensorSize[0], o.m_SensorSize[1]) ||
      !Vector2(m_SensorPixelSize[0], m_SensorPixelSize[1], o.m_SensorPixelSize[0], o.m_SensorPixelSize[1]) ||
      m_SensorRangeType != o.m_SensorRangeType) {
    return false;
  }
  if (!Rects(m_RectList, o.m_RectList) || !PCParams(m_PCParamList, o.m_PCParamList) ||
      !PCParams(m_PCParamList2, o.m_PCParamList2)) {
    return false;
  }

  // 15. Lens-sharpness effect.
  if (!(m_EffectLensSharpAngle == o.m_EffectLensSharpAngle) ||
      !(m_EffectLensSharpCenterFactorHeight == o.m_EffectLensSharpCenterFactorHeight) ||
      !(m_EffectLensSharpCenterFactorWidth == o.m_EffectLensSharpCenterFactorWidth) ||
      m_EffectLensSharpFactor != o.m_EffectLensSharpFactor || m_EffectMethod != o.m_EffectMethod ||
      m_EffectLensSharpFilterType != o.m_EffectLensSharpFilterType ||
      !(m_EffectLensSharpFilterAngle == o.m_EffectLensSharpFilterAngle) ||
      m_EffectLensSharpRange != o.m_EffectLensSharpRange || m_bPCParamList2Flag != o.m_bPCParamList2Flag) {
    return false;
  }

  // 16. Colour-tool point buffers.
  if (!VectorBuffers(m_FCCSrc, o.m_FCCSrc) || !VectorBuffers(m_FCCDst, o.m_FCCDst) ||
      !ConversionBuffers(m_CCTSrc, o.m_CCTSrc) || !ConversionBuffers(m_CCTDst, o.m_CCTDst) ||
      !VectorBuffers(m_LESrc, o.m_LESrc) || !VectorBuffers(m_LEDst, o.m_LEDst)) {
    return false;
  }

  // 17, 18. 3D identifier and sensor ranges.
  if (!SameID3Ds(m_ID3Ds, o.m_ID3Ds) || !SensorRanges(m_SensorRangeData, o.m_SensorRangeData)) return false;

  // 19. Photo style: -2 means none, and its shifts say nothing then.
  if (m_PanaPhotoStyle != o.m_PanaPhotoStyle) return false;
  if (m_PanaPhotoStyle == -2) return true;
  return m_PanaContrastShift == o.m_PanaContrastShift && m_PanaSaturationShift == o.m_PanaSaturationShift &&
         m_PanaContrastShiftF == o.m_PanaContrastShiftF && m_PanaSaturationShiftF == o.m_PanaSaturationShiftF;
}
