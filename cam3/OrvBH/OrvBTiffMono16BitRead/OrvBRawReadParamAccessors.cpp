// The getters and setters of the RAW-reader parameter set, one pair per group of members. Most are
// plain copies through optional pointers; the few that reset, convert or check are commented.
#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kRefused = -1;  // 0xFFFF

template <class T>
void Put(T* out, const T& value) {
  if (out != nullptr) *out = value;
}

template <class T>
void Take(T& member, const T* value) {
  if (value != nullptr) member = *value;
}

// The caller's curve gets the member's points (unsorted) and both cache keys.
void CurveOut(const OrvZCnvPolyLine& member, OrvZCnvPolyLine* out) {
  if (out == nullptr) return;
  out->SetPoints(member.Points, member.PointCount, false);
  out->PointsKey = member.PointsKey;
  out->ContentKey = member.ContentKey;
}

void CurveIn(OrvZCnvPolyLine& member, const OrvZCnvPolyLine* value) {
  if (value != nullptr) member = *value;
}

void MatrixOut(const double* member, double* out) {
  if (out != nullptr) std::memcpy(out, member, 9 * sizeof(double));
}

void MatrixIn(double* member, const double* value) {
  if (value != nullptr) std::memcpy(member, value, 9 * sizeof(double));
}

void SetIdentity(double* matrix) {
  for (int i = 0; i < 9; ++i) matrix[i] = i % 4 == 0 ? 1.0 : 0.0;
}

void ClearCurves(OrvZColorNonlinear& nonlinear) {
  for (OrvZCnvPolyLine& curve : nonlinear.m_Curve) curve.Clear();
}

int16_t Method16(int32_t method) { return static_cast<int16_t>(method); }

}  // namespace

// ---- tone mapping and shading ----------------------------------------------------------------

int16_t OrvBRawReadParam::GetTMC(int32_t* dir, int32_t* fact, int32_t* factGb) const {
  Put(dir, m_TMCDir);
  Put(fact, m_TMCFact);
  Put(factGb, m_TMCFactGb);
  return Method16(m_TMCMethod);
}

int16_t OrvBRawReadParam::SetTMC(int32_t method, const int32_t* dir, const int32_t* fact, const int32_t* factGb) {
  m_TMCMethod = method;
  m_TMCDir = 2;
  m_TMCFact = 0;
  m_TMCFactGb = 0;
  if (method == 2) {
    Take(m_TMCDir, dir);
    Take(m_TMCFact, fact);
    Take(m_TMCFactGb, factGb);
  }
  return 0;
}

int16_t OrvBRawReadParam::GetShading(double* factor, OrvZCnvPolyLine* curve0, OrvZCnvPolyLine* curve1,
                                     OrvZCnvPolyLine* curve2, double* angle, double* centerWidth, double* centerHeight,
                                     int32_t* centerTarget) const {
  Put(factor, m_ShadingFactor);
  CurveOut(m_ShadingCurve[0], curve0);
  CurveOut(m_ShadingCurve[1], curve1);
  CurveOut(m_ShadingCurve[2], curve2);
  Put(angle, m_ShadingAng);
  Put(centerWidth, m_ShadingCenterFactWidth);
  Put(centerHeight, m_ShadingCenterFactHeight);
  Put(centerTarget, m_ShadingCenterTarget);
  return Method16(m_ShadingMethod);
}

int16_t OrvBRawReadParam::SetShading(int32_t method, const double* factor, const OrvZCnvPolyLine* curve0,
                                     const OrvZCnvPolyLine* curve1, const OrvZCnvPolyLine* curve2, const double* angle,
                                     const double* centerWidth, const double* centerHeight,
                                     const int32_t* centerTarget) {
  Take(m_ShadingCenterFactWidth, centerWidth);
  Take(m_ShadingCenterFactHeight, centerHeight);
  Take(m_ShadingCenterTarget, centerTarget);
  const OrvZCnvPolyLine* curves[3] = {curve0, curve1, curve2};
  switch (method) {
    case 4:
      m_ShadingAng = angle != nullptr ? *angle : 0.0;
      [[fallthrough]];
    case 1:
    case 3:
      m_ShadingFactor = factor != nullptr ? *factor : 1.0;
      for (OrvZCnvPolyLine& curve : m_ShadingCurve) curve.Clear();
      break;
    case 2:
      for (int i = 0; i < 3; ++i) {
        if (curves[i] != nullptr) {
          m_ShadingCurve[i] = *curves[i];
        } else {
          m_ShadingCurve[i].Clear();
        }
      }
      m_ShadingFactor = factor != nullptr ? *factor : 1.0;
      break;
    case 10:
      m_ShadingFactor = factor != nullptr ? *factor : 1.0;
      break;
    default:  // 0 and every method not known here
      method = 0;
      m_ShadingFactor = 1.0;
      for (OrvZCnvPolyLine& curve : m_ShadingCurve) curve.Clear();
      break;
  }
  m_ShadingMethod = method;
  return 0;
}

int16_t OrvBRawReadParam::GetShadingApply(bool* apply) const {
  if (apply == nullptr) return kRefused;
  *apply = m_bShadingApply;
  return 0;
}

int16_t OrvBRawReadParam::SetShadingApply(bool apply) {
  m_bShadingApply = apply;
  return 0;
}

// ---- develop method and noise ------------------------------------------------------------------

int16_t OrvBRawReadParam::GetDevelopMethod(int32_t* rdUseLevel, bool* colorDiffScale, int32_t* avgUseLevel,
                                           int32_t* developNRLevel, int32_t* cromaLPFLevel, int32_t* bandNRLevel,
                                           int32_t* rapplicateRate, bool* cromaNRVTMode, int32_t* developNR2Level,
                                           bool* cromaNRVer5Mode, int32_t* rpfLevel, int32_t* f66Version,
                                           int32_t* nrMode, int32_t* skinBeautyLevel, int32_t* skinResolutionFact,
                                           int32_t* addNoiseLevel, int32_t* addNoiseFineness, double* nrNsdFact) const {
  Put(rdUseLevel, m_RDUseLevel);
  Put(colorDiffScale, m_bColorDiffScale);
  Put(avgUseLevel, m_AvgUseLevel);
  Put(developNRLevel, m_DevelopNRLevel);
  Put(cromaLPFLevel, m_CromaLPFLevel);
  Put(bandNRLevel, m_BandNRLevel);
  Put(rapplicateRate, m_RapplicateRate);
  Put(cromaNRVTMode, m_CromaNRVTMode);
  Put(developNR2Level, m_DevelopNR2Level);
  Put(cromaNRVer5Mode, m_bCromaNRVer5Mode);
  Put(rpfLevel, m_RPFLevel);
  Put(f66Version, m_F66Version);
  Put(nrMode, m_NRMode);
  Put(skinBeautyLevel, m_SkinBeautyLevel);
  Put(skinResolutionFact, m_SkinResolutionFact);
  Put(addNoiseLevel, m_AddNoiseLevel);
  Put(addNoiseFineness, m_AddNoiseFineness);
  Put(nrNsdFact, m_NRNsdFact);
  return Method16(m_DevelopMethod);
}

int16_t OrvBRawReadParam::SetDevelopMethod(int32_t method, const int32_t* rdUseLevel, const bool* colorDiffScale,
                                           const int32_t* avgUseLevel, int32_t developNRLevel, int32_t cromaLPFLevel,
                                           int32_t bandNRLevel, int32_t rapplicateRate, bool cromaNRVTMode,
                                           int32_t developNR2Level, bool cromaNRVer5Mode, int32_t rpfLevel,
                                           int32_t f66Version, int32_t nrMode, int32_t skinBeautyLevel,
                                           int32_t skinResolutionFact, int32_t addNoiseLevel, int32_t addNoiseFineness,
                                           double nrNsdFact) {
  m_DevelopMethod = method;
  switch (method) {
    case 101:
      if (rdUseLevel != nullptr && colorDiffScale != nullptr) {
        m_RDUseLevel = *rdUseLevel;
        m_bColorDiffScale = *colorDiffScale;
      } else {
        m_DevelopMethod = 100;
      }
      break;
    case 201:
      if (rdUseLevel != nullptr && avgUseLevel != nullptr) {
        m_RDUseLevel = *rdUseLevel;
        m_AvgUseLevel = *avgUseLevel;
        m_DevelopNRLevel = developNRLevel;
      } else {
        m_DevelopMethod = 200;
      }
      break;
    case 203:
    case 205:
    case 207:
    case 400:
      if (rdUseLevel != nullptr && avgUseLevel != nullptr) {
        m_RDUseLevel = *rdUseLevel;
        Take(m_bColorDiffScale, colorDiffScale);
        m_AvgUseLevel = *avgUseLevel;
        m_DevelopNRLevel = developNRLevel;
        m_CromaLPFLevel = cromaLPFLevel;
        m_BandNRLevel = bandNRLevel;
        m_RapplicateRate = rapplicateRate;
        m_CromaNRVTMode = cromaNRVTMode;
        m_DevelopNR2Level = developNR2Level;
        m_bCromaNRVer5Mode = cromaNRVer5Mode;
        m_RPFLevel = rpfLevel;
        m_F66Version = f66Version;
        m_NRMode = nrMode;
        m_SkinBeautyLevel = skinBeautyLevel;
        m_SkinResolutionFact = skinResolutionFact;
        m_AddNoiseLevel = addNoiseLevel;
        m_AddNoiseFineness = addNoiseFineness;
        m_NRNsdFact = nrNsdFact;
      } else if (method != 400) {
        m_DevelopMethod = method - 1;  // 202, 204, 206: the form without values
      }
      break;
    default:
      break;
  }
  return 0;
}

int16_t OrvBRawReadParam::SetDCMethod(int32_t method) {
  m_DCMethod = method;
  return 0;
}

void OrvBRawReadParam::GetDefaultNRLevels(int32_t* nrLevel, int32_t* randomNRLevel, int32_t* cromaLPFLevel,
                                          int32_t* rpfLevel) const {
  Put(nrLevel, m_DefaultNRLevel);
  Put(randomNRLevel, m_DefaultRandomNRLevel);
  Put(cromaLPFLevel, m_DefaultCromaLPFLevel);
  Put(rpfLevel, m_DefaultRPFLevel);
}

int16_t OrvBRawReadParam::SetDefaultNRLevels(int32_t nrLevel, int32_t randomNRLevel, int32_t cromaLPFLevel,
                                             int32_t rpfLevel) {
  m_DefaultNRLevel = nrLevel;
  m_DefaultRandomNRLevel = randomNRLevel;
  m_DefaultCromaLPFLevel = cromaLPFLevel;
  m_DefaultRPFLevel = rpfLevel;
  return 0;
}

int16_t OrvBRawReadParam::SetDevelopMode(int32_t mode) {
  m_DevelopMode = mode;
  return 0;
}

// ---- white balance and brightness ------------------------------------------------------------

int16_t OrvBRawReadParam::GetWhiteBalance(double* r, double* b, double* colorTemp, double* deltaBlackBody) const {
  Put(r, m_WBR);
  Put(b, m_WBB);
  Put(colorTemp, m_ColorTemp);
  Put(deltaBlackBody, m_DeltaBlackBody);
  return Method16(m_WBMethod);
}

int16_t OrvBRawReadParam::SetWhiteBalance(int32_t type, const double* r, const double* b, const double* colorTemp,
                                          const double* deltaBlackBody) {
  // 1000 keeps the family of the current method.
  if (type == 1000) type = m_WBMethod == 1 || m_WBMethod == 3 ? 3 : 2;
  m_WBMethod = type;
  m_WBR = 1.0;
  m_WBB = 1.0;
  m_ColorTemp = 0.0;
  m_DeltaBlackBody = 0.0;
  switch (type) {
    case 2:
    case 3:
    case 5:
    case 11:
    case 13:
    case 15:
    case 17:
    case 19:
    case 21:
    case 23:
    case 25:
      Take(m_WBR, r);
      Take(m_WBB, b);
      break;
    case 6:
      Take(m_ColorTemp, colorTemp);
      Take(m_DeltaBlackBody, deltaBlackBody);
      break;
    default:
      break;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetBrightnessNonlinear(OrvZColorNonlinear* out) const {
  if (out == nullptr) return kRefused;
  *out = m_BrightnessNonlinear;
  return 0;
}

int16_t OrvBRawReadParam::SetBrightnessNonlinear(const OrvZColorNonlinear* source) {
  if (source == nullptr) {
    ClearCurves(m_BrightnessNonlinear);
  } else {
    m_BrightnessNonlinear = *source;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetBrightness(double* brightness, double* factPIPEC, int32_t* methodPIPEC,
                                        double* factORVPIPEC, int32_t* modePIPEC, double* factHilight,
                                        double* factShadow) const {
  Put(brightness, m_Brightness);
  Put(factPIPEC, m_FactPIPEC);
  Put(methodPIPEC, m_MethodPIPEC);
  Put(factORVPIPEC, m_FactORVPIPEC);
  Put(modePIPEC, m_ModePIPEC);
  Put(factHilight, m_FactHilight);
  Put(factShadow, m_FactShadow);
  return Method16(m_BrightnessMethod);
}

int16_t OrvBRawReadParam::SetBrightness(int32_t method, const double* brightness, const double* factPIPEC,
                                        int32_t methodPIPEC, const double* factORVPIPEC, int32_t modePIPEC,
                                        const double* factHilight, const double* factShadow) {
  m_BrightnessMethod = method;
  m_Brightness = 1.0;
  if (method == 2 || method == 3) {
    Take(m_Brightness, brightness);
    Take(m_FactPIPEC, factPIPEC);
    Take(m_FactORVPIPEC, factORVPIPEC);
  }
  m_MethodPIPEC = methodPIPEC;
  m_ModePIPEC = modePIPEC;
  Take(m_FactHilight, factHilight);
  Take(m_FactShadow, factShadow);
  return 0;
}

// ---- colour space, maps, saturation ------------------------------------------------------------

int16_t OrvBRawReadParam::GetColorMatrix(double* matrix, double* gamma, int32_t* cs, int32_t* inputCS,
                                         bool* useCameraMatrix) const {
  MatrixOut(m_Matrix, matrix);
  Put(gamma, m_Gamma);
  Put(cs, m_CS);
  Put(inputCS, m_InputCS);
  Put(useCameraMatrix, m_bUseCameraMatrix);
  return Method16(m_ColorSpace);
}

int16_t OrvBRawReadParam::SetColorMatrix(int32_t mode, const double* matrix, const double* gamma, const int32_t* cs,
                                         const int32_t* inputCS, const bool* useCameraMatrix) {
  m_ColorSpace = mode;
  SetIdentity(m_Matrix);
  m_Gamma = gamma != nullptr ? *gamma : 2.2;
  m_CS = cs != nullptr ? *cs : -1;
  m_InputCS = inputCS != nullptr ? *inputCS : -1;
  if (mode == 0) m_Gamma = 1.0;
  if (mode == 2 || (mode >= 101 && mode <= 199)) MatrixIn(m_Matrix, matrix);
  m_bUseCameraMatrix = useCameraMatrix != nullptr ? *useCameraMatrix : false;
  return 0;
}

int16_t OrvBRawReadParam::GetMapData(MapDataList* out) const {
  if (out == nullptr) return kRefused;
  *out = m_MapData;
  return 0;
}

int16_t OrvBRawReadParam::SetMapData(const MapDataList* source) {
  if (source == nullptr) {
    m_MapData.Reset();
  } else {
    m_MapData = *source;
  }
  return 0;
}

OrvZColorNonlinear* OrvBRawReadParam::GetNonLinear(OrvZColorNonlinear* out) const {
  if (out != nullptr) *out = m_NonLinear;
  return out;
}

int16_t OrvBRawReadParam::SetNonLinear(const OrvZColorNonlinear* source) {
  if (source == nullptr) {
    ClearCurves(m_NonLinear);
  } else {
    m_NonLinear = *source;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetSaturation(int32_t* level, double* matrix, int32_t* step) const {
  Put(level, m_Saturation);
  MatrixOut(m_SatMatrix, matrix);
  Put(step, m_SatStep);
  return Method16(m_SatMethod);
}

int16_t OrvBRawReadParam::SetSaturation(int32_t method, int32_t level, const double* matrix, int32_t step) {
  m_Saturation = 100;
  SetIdentity(m_SatMatrix);
  switch (method) {
    case 2:
    case 101:
      if (level < 0) return kRefused;
      m_Saturation = level;
      break;
    case 3:
      MatrixIn(m_SatMatrix, matrix);
      break;
    case 40:
      m_SatStep = step;
      break;
    default:
      break;
  }
  m_SatMethod = method;
  return 0;
}

int16_t OrvBRawReadParam::GetMixerMatrix(double* out) const {
  if (out == nullptr) return kRefused;
  static const double kIdentity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  bool identity = true;
  for (int row = 0; row < 3 && identity; ++row) {
    double difference = 0.0;
    double length = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double d = m_MixerMatrix[3 * row + k] - kIdentity[3 * row + k];
      difference += d * d;
      length += m_MixerMatrix[3 * row + k] * m_MixerMatrix[3 * row + k];
    }
    identity = difference <= 1e-20 * length;
  }
  if (identity) return kRefused;
  MatrixOut(m_MixerMatrix, out);
  return 0;
}

int16_t OrvBRawReadParam::SetMixerMatrix(const double* matrix) {
  if (matrix == nullptr) return kRefused;
  MatrixIn(m_MixerMatrix, matrix);
  return 0;
}

int16_t OrvBRawReadParam::GetNegPos(double* filmWBR, double* filmWBB, double* filmOBRate) const {
  // All three targets are required; a missing one is refused rather than written through.
  if (filmWBR == nullptr || filmWBB == nullptr || filmOBRate == nullptr) return kRefused;
  *filmWBR = m_fFilmWBR;
  *filmWBB = m_fFilmWBB;
  *filmOBRate = m_fFilmOBRate;
  return 0;
}

int16_t OrvBRawReadParam::SetNegPos(bool supportNegPos, int32_t negPosState, double filmWBR, double filmWBB,
                                    double filmOBRate) {
  m_bSupportNegPos = supportNegPos;
  m_eNegPosState = negPosState;
  m_fFilmWBR = filmWBR;
  m_fFilmWBB = filmWBB;
  m_fFilmOBRate = filmOBRate;
  return 0;
}

// ---- lens-sharpness effect and sharpening ------------------------------------------------------

int16_t OrvBRawReadParam::GetEffect(double* angle, int32_t* factor, double* centerWidth, double* centerHeight,
                                    int32_t* filterType, double* filterAngle, int32_t* range) const {
  Put(angle, m_EffectLensSharpAngle);
  Put(factor, m_EffectLensSharpFactor);
  Put(centerWidth, m_EffectLensSharpCenterFactorWidth);
  Put(centerHeight, m_EffectLensSharpCenterFactorHeight);
  Put(filterType, m_EffectLensSharpFilterType);
  Put(filterAngle, m_EffectLensSharpFilterAngle);
  Put(range, m_EffectLensSharpRange);
  return Method16(m_EffectMethod);
}

int16_t OrvBRawReadParam::SetEffect(int32_t method, const double* angle, const int32_t* factor,
                                    const double* centerWidth, const double* centerHeight, const int32_t* filterType,
                                    const double* filterAngle, const int32_t* range) {
  m_EffectMethod = method;
  m_EffectLensSharpAngle = 85.0;
  m_EffectLensSharpFactor = 0;
  m_EffectLensSharpCenterFactorWidth = 0.5;
  m_EffectLensSharpCenterFactorHeight = 0.5;
  m_EffectLensSharpFilterType = 0;
  m_EffectLensSharpFilterAngle = 0.0;
  m_EffectLensSharpRange = 50;
  if (method == 1) {
    Take(m_EffectLensSharpAngle, angle);
    Take(m_EffectLensSharpFactor, factor);
    Take(m_EffectLensSharpCenterFactorWidth, centerWidth);
    Take(m_EffectLensSharpCenterFactorHeight, centerHeight);
    Take(m_EffectLensSharpFilterType, filterType);
    Take(m_EffectLensSharpFilterAngle, filterAngle);
    Take(m_EffectLensSharpRange, range);
  }
  return 0;
}

int16_t OrvBRawReadParam::GetSharp(int32_t* factor, int32_t* filterSize, int32_t* minLevel, int32_t* maxLevel,
                                   int32_t* factorNR, int32_t* factorHigh, int32_t* dotRemoveLevel,
                                   bool* autoNoiseLevel, int32_t* factorForMinus, int32_t* antiCromaLevel,
                                   int32_t* step, bool* dotRemove, int32_t* usmFactor, double* usmSigma,
                                   double* usmDiffThreshold, int32_t* macroFactor, int32_t* macroRingingCtrl,
                                   int32_t* macroPerUSM) const {
  Put(factor, m_SharpFactor);
  Put(filterSize, m_SharpFilterSize);
  if (minLevel != nullptr) {
    // Rounded half up, clamped to the 32-bit range (a NaN gives 0).
    const double rounded = std::floor(m_SharpMinLevel + 0.5);
    int32_t value = 0;
    if (rounded >= static_cast<double>(INT32_MAX)) {
      value = INT32_MAX;
    } else if (rounded <= static_cast<double>(INT32_MIN)) {
      value = INT32_MIN;
    } else if (rounded == rounded) {
      value = static_cast<int32_t>(rounded);
    }
    *minLevel = value;
  }
  Put(maxLevel, m_SharpMaxLevel);
  Put(factorNR, m_Factor_NR);
  Put(factorHigh, m_Factor_High);
  Put(dotRemoveLevel, m_DotRemoveLevel);
  Put(autoNoiseLevel, m_bAutoNoiseLevel);
  Put(factorForMinus, m_SharpFactorForMinus);
  Put(antiCromaLevel, m_SharpAntiCromaLevel);
  Put(step, m_SharpStep);
  Put(dotRemove, m_bSharpDotRemove);
  Put(usmFactor, m_SharpUSMFactor);
  Put(usmSigma, m_SharpUSMSigma);
  Put(usmDiffThreshold, m_SharpUSMDiffThreshold);
  Put(macroFactor, m_MacroFactor);
  Put(macroRingingCtrl, m_MacroRingingCtrl);
  Put(macroPerUSM, m_MacroPerUSM);
  return Method16(m_SharpMethod);
}

int16_t OrvBRawReadParam::GetSharpEx(int32_t* factor, int32_t* filterSize, double* minLevel, int32_t* maxLevel,
                                     int32_t* factorNR, int32_t* factorHigh, int32_t* dotRemoveLevel,
                                     bool* autoNoiseLevel, int32_t* factorForMinus, int32_t* antiCromaLevel,
                                     int32_t* step, bool* dotRemove, int32_t* usmFactor, double* usmSigma,
                                     double* usmDiffThreshold, int32_t* avgSharpMode, bool* nrFromUI,
                                     double* giUSMSigma, int32_t* macroFactor, int32_t* macroRingingCtrl,
                                     int32_t* macroPerUSM) const {
  Put(factor, m_SharpFactor);
  Put(filterSize, m_SharpFilterSize);
  Put(minLevel, m_SharpMinLevel);
  Put(maxLevel, m_SharpMaxLevel);
  Put(factorNR, m_Factor_NR);
  Put(factorHigh, m_Factor_High);
  Put(dotRemoveLevel, m_DotRemoveLevel);
  Put(autoNoiseLevel, m_bAutoNoiseLevel);
  Put(factorForMinus, m_SharpFactorForMinus);
  Put(antiCromaLevel, m_SharpAntiCromaLevel);
  Put(step, m_SharpStep);
  Put(dotRemove, m_bSharpDotRemove);
  Put(usmFactor, m_SharpUSMFactor);
  Put(usmSigma, m_SharpUSMSigma);
  Put(usmDiffThreshold, m_SharpUSMDiffThreshold);
  Put(avgSharpMode, m_AvgSharpMode);
  Put(nrFromUI, m_bSharpNRFromUI);
  Put(giUSMSigma, m_SharpGIUSMSigma);
  Put(macroFactor, m_MacroFactor);
  Put(macroRingingCtrl, m_MacroRingingCtrl);
  Put(macroPerUSM, m_MacroPerUSM);
  return Method16(m_SharpMethod);
}

namespace {

// The reset and per-method part shared by SetSharp and SetSharpEx; `minLevel` is null for SetSharpEx.
void ApplySharp(OrvBRawReadParam& p, int32_t method, const int32_t* factor, const int32_t* filterSize,
                const double* minLevel, const int32_t* maxLevel, const int32_t* factorNR, const int32_t* factorHigh,
                const int32_t* dotRemoveLevel, const bool* autoNoiseLevel, const int32_t* factorForMinus,
                const int32_t* antiCromaLevel, const int32_t* step, const bool* dotRemove, const int32_t* usmFactor,
                const double* usmSigma, const double* usmDiffThreshold, const int32_t* macroFactor,
                const int32_t* macroRingingCtrl, const int32_t* macroPerUSM) {
  p.m_SharpMethod = method;
  p.m_SharpFactor = 0;
  p.m_SharpFilterSize = 3;
  p.m_SharpMinLevel = 32.0;
  p.m_SharpMaxLevel = 112;
  p.m_Factor_NR = 128;
  p.m_Factor_High = 64;
  p.m_DotRemoveLevel = 200;
  p.m_SharpFactorForMinus = -1;
  p.m_SharpAntiCromaLevel = 0;
  p.m_bAutoNoiseLevel = false;
  p.m_SharpStep = 0;
  p.m_bSharpDotRemove = true;
  p.m_SharpUSMFactor = 0;
  p.m_SharpUSMSigma = 0.0;
  p.m_SharpUSMDiffThreshold = 0.0;
  p.m_MacroFactor = 0;
  p.m_MacroRingingCtrl = 0;
  p.m_MacroPerUSM = 0;
  switch (method) {
    case 2:
    case 3:
      Take(p.m_SharpFactor, factor);
      Take(p.m_SharpFilterSize, filterSize);
      break;
    case 10:
    case 11:
    case 15:
    case 101:
      Take(p.m_SharpMinLevel, minLevel);
      Take(p.m_SharpMaxLevel, maxLevel);
      Take(p.m_Factor_NR, factorNR);
      Take(p.m_Factor_High, factorHigh);
      Take(p.m_DotRemoveLevel, dotRemoveLevel);
      Take(p.m_bAutoNoiseLevel, autoNoiseLevel);
      Take(p.m_SharpFactorForMinus, factorForMinus);
      Take(p.m_SharpAntiCromaLevel, antiCromaLevel);
      Take(p.m_bSharpDotRemove, dotRemove);
      Take(p.m_SharpFactor, factor);
      Take(p.m_SharpFilterSize, filterSize);
      break;
    case 20:
      Take(p.m_SharpStep, step);
      break;
    case 25:
    case 26:
      Take(p.m_SharpUSMFactor, usmFactor);
      Take(p.m_SharpUSMSigma, usmSigma);
      Take(p.m_SharpUSMDiffThreshold, usmDiffThreshold);
      break;
    case 27:
      Take(p.m_MacroFactor, macroFactor);
      Take(p.m_MacroRingingCtrl, macroRingingCtrl);
      Take(p.m_MacroPerUSM, macroPerUSM);
      break;
    default:
      break;
  }
}

}  // namespace

int16_t OrvBRawReadParam::SetSharp(int32_t method, const int32_t* factor, const int32_t* filterSize,
                                   const int32_t* minLevel, const int32_t* maxLevel, const int32_t* factorNR,
                                   const int32_t* factorHigh, const int32_t* dotRemoveLevel, const bool* autoNoiseLevel,
                                   const int32_t* factorForMinus, const int32_t* antiCromaLevel, const int32_t* step,
                                   const bool* dotRemove, const int32_t* usmFactor, const double* usmSigma,
                                   const double* usmDiffThreshold, const int32_t* macroFactor,
                                   const int32_t* macroRingingCtrl, const int32_t* macroPerUSM) {
  double level = 0.0;
  if (minLevel != nullptr) level = static_cast<double>(*minLevel);
  ApplySharp(*this, method, factor, filterSize, minLevel != nullptr ? &level : nullptr, maxLevel, factorNR, factorHigh,
             dotRemoveLevel, autoNoiseLevel, factorForMinus, antiCromaLevel, step, dotRemove, usmFactor, usmSigma,
             usmDiffThreshold, macroFactor, macroRingingCtrl, macroPerUSM);
  return 0;
}

int16_t OrvBRawReadParam::SetSharpEx(int32_t method, const int32_t* factor, const int32_t* filterSize,
                                     const double* minLevel, const int32_t* maxLevel, const int32_t* factorNR,
                                     const int32_t* factorHigh, const int32_t* dotRemoveLevel,
                                     const bool* autoNoiseLevel, const int32_t* factorForMinus,
                                     const int32_t* antiCromaLevel, const int32_t* step, const bool* dotRemove,
                                     const int32_t* usmFactor, const double* usmSigma, const double* usmDiffThreshold,
                                     const int32_t* avgSharpMode, const bool* nrFromUI, const double* giUSMSigma,
                                     const int32_t* macroFactor, const int32_t* macroRingingCtrl,
                                     const int32_t* macroPerUSM) {
  ApplySharp(*this, method, factor, filterSize, nullptr, maxLevel, factorNR, factorHigh, dotRemoveLevel, autoNoiseLevel,
             factorForMinus, antiCromaLevel, step, dotRemove, usmFactor, usmSigma, usmDiffThreshold, macroFactor,
             macroRingingCtrl, macroPerUSM);
  Take(m_SharpMinLevel, minLevel);
  Take(m_AvgSharpMode, avgSharpMode);
  Take(m_bSharpNRFromUI, nrFromUI);
  Take(m_SharpGIUSMSigma, giUSMSigma);
  Take(m_MacroFactor, macroFactor);
  Take(m_MacroRingingCtrl, macroRingingCtrl);
  Take(m_MacroPerUSM, macroPerUSM);
  return 0;
}

int16_t OrvBRawReadParam::GetSharpnessAfter4PENTAX(bool* valid, double* factP, int16_t* corP, int16_t* clipP,
                                                   double* factM, int16_t* corM, int16_t* clipM) const {
  if (valid == nullptr || factP == nullptr || corP == nullptr || clipP == nullptr || factM == nullptr ||
      corM == nullptr || clipM == nullptr) {
    return kRefused;
  }
  *valid = m_bValidSharpnessAfter4PENTAX;
  *factP = m_SharpnessAfter4PENTAX_fFactP;
  *corP = m_SharpnessAfter4PENTAX_nCorP;
  *clipP = m_SharpnessAfter4PENTAX_nClipP;
  *factM = m_SharpnessAfter4PENTAX_fFactM;
  *corM = m_SharpnessAfter4PENTAX_nCorM;
  *clipM = m_SharpnessAfter4PENTAX_nClipM;
  return 0;
}

int16_t OrvBRawReadParam::SetSharpnessAfter4PENTAX(bool valid, double factP, int16_t corP, int16_t clipP, double factM,
                                                   int16_t corM, int16_t clipM) {
  m_bValidSharpnessAfter4PENTAX = valid;
  m_SharpnessAfter4PENTAX_fFactP = factP;
  m_SharpnessAfter4PENTAX_nCorP = corP;
  m_SharpnessAfter4PENTAX_nClipP = clipP;
  m_SharpnessAfter4PENTAX_fFactM = factM;
  m_SharpnessAfter4PENTAX_nCorM = corM;
  m_SharpnessAfter4PENTAX_nClipM = clipM;
  return 0;
}

// ---- tone tables, reading options, source description ------------------------------------------

int16_t OrvBRawReadParam::GetToneTable(uint16_t* table0, uint16_t* table1, uint16_t* table2) const {
  uint16_t* targets[3] = {table0, table1, table2};
  for (int i = 0; i < 3; ++i) {
    if (targets[i] == nullptr) continue;
    // The caller's table has room for every entry; a table that could not be had gives zeros.
    const OrvZBuffer<uint16_t>& table = m_ToneTable[i];
    const int32_t n = table.m_pData != nullptr ? std::min(table.m_lCount, TONE_TABLE_SIZE) : 0;
    if (n > 0) std::memcpy(targets[i], table.m_pData, static_cast<size_t>(n) * sizeof(uint16_t));
    std::fill(targets[i] + n, targets[i] + TONE_TABLE_SIZE, uint16_t{0});
  }
  return Method16(m_ToneMethod);
}

int16_t OrvBRawReadParam::SetReduction(int32_t factor) {
  m_HalfResolutionFact = factor;
  return 0;
}

int16_t OrvBRawReadParam::SetGPInfo(int32_t headerBytes, int32_t width, int32_t height, int32_t pfRaw,
                                    int32_t caTopLeft, const int16_t* channelLevel, int32_t maxLevel,
                                    const int32_t* area, int32_t lineBytes, double sensorSize, double focalLength,
                                    double focalLength35) {
  // The channel levels are required: without them the description is refused as a whole.
  if (channelLevel == nullptr) return kRefused;
  m_GPHeaderBytes = headerBytes;
  m_GPWidth = width;
  m_GPHeight = height;
  m_GPpfRaw = pfRaw;
  m_GPCaTopLeft = caTopLeft;
  std::copy(channelLevel, channelLevel + 4, m_GPChannelLevel);
  m_GPMaxLevel = maxLevel;
  if (area != nullptr) {
    std::copy(area, area + 4, m_GPArea);
  } else {
    std::fill(std::begin(m_GPArea), std::end(m_GPArea), 0);
  }
  m_GPLineBytes = lineBytes;
  m_GPSensorSize = sensorSize;
  m_GPFocalLength = focalLength;
  m_GPFocalLength35 = focalLength35;
  return 0;
}

// ---- tone curve and contrast ---------------------------------------------------------------------

int16_t OrvBRawReadParam::GetToneCurve(OrvZCnvPolyLine* curve, OrvZColorNonlinear* nonlinear, bool* newToneMode,
                                       bool* useCameraTone, int32_t* avgToneMode) const {
  CurveOut(m_ToneCurve, curve);
  if (nonlinear != nullptr) *nonlinear = m_ToneNonlinear;
  Put(newToneMode, m_bNewToneMode);
  Put(useCameraTone, m_bUseCameraTone);
  Put(avgToneMode, m_AvgToneMode);
  return Method16(m_Tone2Method);
}

int16_t OrvBRawReadParam::SetToneCurve(int32_t method, const OrvZCnvPolyLine* curve,
                                       const OrvZColorNonlinear* nonlinear, const bool* newToneMode,
                                       const bool* useCameraTone, const int32_t* avgToneMode) {
  m_Tone2Method = method;
  if (method == 2) CurveIn(m_ToneCurve, curve);
  if (method == 13 && nonlinear != nullptr) m_ToneNonlinear = *nonlinear;
  Take(m_bNewToneMode, newToneMode);
  Take(m_bUseCameraTone, useCameraTone);
  Take(m_AvgToneMode, avgToneMode);
  return 0;
}

int16_t OrvBRawReadParam::GetContrast(double* contrast, double* center, double* gamma, int32_t* step,
                                      int32_t* localContrast, int32_t* dehaze) const {
  Put(contrast, m_Contrast);
  Put(center, m_ContrastCenter);
  Put(gamma, m_ContrastGamma);
  Put(step, m_ContrastStep);
  Put(localContrast, m_LocalContrast);
  Put(dehaze, m_nDehaze);
  return Method16(m_ContrastMethod);
}

int16_t OrvBRawReadParam::SetContrast(int32_t method, const double* contrast, const double* center, const double* gamma,
                                      const int32_t* step, const int32_t* localContrast, const int32_t* dehaze) {
  m_ContrastMethod = method;
  if (method == 2) {
    Take(m_Contrast, contrast);
    Take(m_ContrastCenter, center);
    Take(m_ContrastGamma, gamma);
    Take(m_LocalContrast, localContrast);
    Take(m_nDehaze, dehaze);
  } else if (method == 10) {
    Take(m_ContrastStep, step);
  }
  return 0;
}

// ---- distortion, colour limit, chromatic aberration ----------------------------------------------

int16_t OrvBRawReadParam::GetDistortion(double* adoptFact, OrvZCnvPolyLine* curve, int32_t* zoomType,
                                        int32_t* zoomQuality, double* pow3Fact, double* pow5Fact, double* centerX,
                                        double* centerY) const {
  Put(adoptFact, m_DistortionAdoptFact);
  CurveOut(m_DistortionCurve, curve);
  Put(zoomType, m_DistortionZoomType);
  Put(zoomQuality, m_DistortionZoomQuality);
  Put(pow3Fact, m_DistortionPow3Fact);
  Put(pow5Fact, m_DistortionPow5Fact);
  Put(centerX, m_DistortionCenterX);
  Put(centerY, m_DistortionCenterY);
  return Method16(m_DistortionMethod);
}

int16_t OrvBRawReadParam::SetDistortion(int32_t method, const double* adoptFact, const OrvZCnvPolyLine* curve,
                                        const int32_t* zoomType, const int32_t* zoomQuality, const double* pow3Fact,
                                        const double* pow5Fact, const double* centerX, const double* centerY) {
  m_DistortionMethod = method;
  Take(m_DistortionAdoptFact, adoptFact);
  CurveIn(m_DistortionCurve, curve);
  Take(m_DistortionZoomType, zoomType);
  Take(m_DistortionZoomQuality, zoomQuality);
  Take(m_DistortionPow3Fact, pow3Fact);
  Take(m_DistortionPow5Fact, pow5Fact);
  Take(m_DistortionCenterX, centerX);
  Take(m_DistortionCenterY, centerY);
  return 0;
}

int16_t OrvBRawReadParam::GetDistortionOption1(bool* option) const {
  if (option == nullptr) return kRefused;
  *option = m_bDistortionOption1;
  return 0;
}

int16_t OrvBRawReadParam::GetDistortionOption2(bool* option) const {
  if (option == nullptr) return kRefused;
  *option = m_bDistortionOption2;
  return 0;
}

int16_t OrvBRawReadParam::SetDistortionOption1(bool option) {
  m_bDistortionOption1 = option;
  return 0;
}

int16_t OrvBRawReadParam::SetDistortionOption2(bool option) {
  m_bDistortionOption2 = option;
  return 0;
}

int16_t OrvBRawReadParam::GetColorLimit(int32_t* lFact, int32_t* hFact, int32_t* highestFact,
                                        double* expandDynamicRange, bool* hilightColorRecover, int32_t* glFact,
                                        int32_t* ghFact) const {
  Put(lFact, m_ColorLimitLFact);
  Put(hFact, m_ColorLimitHFact);
  Put(highestFact, m_ColorLimitHighestFact);
  Put(expandDynamicRange, m_ColorLimitExpandDynamicRange);
  Put(hilightColorRecover, m_bHilightColorRecover);
  Put(glFact, m_ColorLimitGLFact);
  Put(ghFact, m_ColorLimitGHFact);
  return Method16(m_ColorLimitMethod);
}

int16_t OrvBRawReadParam::SetColorLimit(int32_t method, const int32_t* lFact, const int32_t* hFact,
                                        const int32_t* highestFact, const double* expandDynamicRange,
                                        const bool* hilightColorRecover, const int32_t* glFact, const int32_t* ghFact) {
  m_ColorLimitMethod = method;
  Take(m_ColorLimitLFact, lFact);
  Take(m_ColorLimitHFact, hFact);
  Take(m_ColorLimitHighestFact, highestFact);
  Take(m_ColorLimitExpandDynamicRange, expandDynamicRange);
  Take(m_bHilightColorRecover, hilightColorRecover);
  Take(m_ColorLimitGLFact, glFact);
  Take(m_ColorLimitGHFact, ghFact);
  return 0;
}

int16_t OrvBRawReadParam::SetColorLimitGFact(int32_t glFact, int32_t ghFact) {
  m_ColorLimitGLFact = glFact;
  m_ColorLimitGHFact = ghFact;
  return 0;
}

int16_t OrvBRawReadParam::GetRB(double* adoptFactR, double* adoptFactB, OrvZCnvPolyLine* curveR,
                                OrvZCnvPolyLine* curveB, double* linearFactR, double* linearFactB, double* centerX,
                                double* centerY) const {
  Put(adoptFactR, m_RBAdoptFactR);
  Put(adoptFactB, m_RBAdoptFactB);
  CurveOut(m_RBCurveR, curveR);
  CurveOut(m_RBCurveB, curveB);
  Put(linearFactR, m_RBLinearFactR);
  Put(linearFactB, m_RBLinearFactB);
  Put(centerX, m_RBCenterX);
  Put(centerY, m_RBCenterY);
  return Method16(m_RBMethod);
}

int16_t OrvBRawReadParam::SetRB(int32_t method, const double* adoptFactR, const double* adoptFactB,
                                const OrvZCnvPolyLine* curveR, const OrvZCnvPolyLine* curveB, const double* linearFactR,
                                const double* linearFactB, const double* centerX, const double* centerY) {
  m_RBMethod = method;
  Take(m_RBAdoptFactR, adoptFactR);
  Take(m_RBAdoptFactB, adoptFactB);
  CurveIn(m_RBCurveR, curveR);
  CurveIn(m_RBCurveB, curveB);
  Take(m_RBLinearFactR, linearFactR);
  Take(m_RBLinearFactB, linearFactB);
  Take(m_RBCenterX, centerX);
  Take(m_RBCenterY, centerY);
  return 0;
}

int16_t OrvBRawReadParam::GetRBApply(bool* apply) const {
  if (apply == nullptr) return kRefused;
  *apply = m_bRBApply;
  return 0;
}

int16_t OrvBRawReadParam::SetRBApply(bool apply) {
  m_bRBApply = apply;
  return 0;
}

// ---- lens ------------------------------------------------------------------------------------------

int16_t OrvBRawReadParam::GetLensName(OrvZString* out) const {
  if (out == nullptr) return kRefused;
  *out = m_LensName;
  return 0;
}

int16_t OrvBRawReadParam::SetLensName(const OrvZString* name) {
  if (name == nullptr) return kRefused;
  m_LensName = *name;
  return 0;
}

int16_t OrvBRawReadParam::GetLensInfoValue(double* out) const {
  Put(out, m_LensInfoValue);
  return 0;
}

int16_t OrvBRawReadParam::SetLensInfoValue(double value) {
  m_LensInfoValue = value;
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileFact1(double* out) const {
  Put(out, m_LensProfileFact1);
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileFact2(double* pair) const {
  if (pair != nullptr) {
    pair[0] = m_LensProfileFact2;
    pair[1] = m_LensProfileFact3;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileIndex(int32_t* out) const {
  Put(out, m_LensProfileIndex);
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileFact4(double* out) const {
  Put(out, m_LensProfileFact4);
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileFact6(double* out) const {
  Put(out, m_LensProfileFact6);
  return 0;
}

int16_t OrvBRawReadParam::GetLensProfileData(OrvZObjContainer<OrvZLensProfile>* out) const {
  if (out != nullptr) *out = m_LensProfileData;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileUse(bool use) {
  m_bLensProfile = use;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileFact1(double value) {
  m_LensProfileFact1 = value;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileFact2(const double* pair) {
  if (pair != nullptr) {
    m_LensProfileFact2 = pair[0];
    m_LensProfileFact3 = pair[1];
  }
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileIndex(int32_t index) {
  m_LensProfileIndex = index;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileFact4(double value) {
  m_LensProfileFact4 = value;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileFact5(double value) {
  m_LensProfileFact5 = value;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileFact6(double value) {
  m_LensProfileFact6 = value;
  return 0;
}

int16_t OrvBRawReadParam::SetLensProfileData(const OrvZObjContainer<OrvZLensProfile>& data) {
  m_LensProfileData = data;
  return 0;
}

// ---- colour shading, user tone, hot pixels, optical black ----------------------------------------

int16_t OrvBRawReadParam::GetCShad(int32_t* kelvin, int32_t* delta) const {
  Put(kelvin, m_CShadKelvin);
  Put(delta, m_CShadDelta);
  return Method16(m_CShadMethod);
}

int16_t OrvBRawReadParam::SetCShad(int32_t method, const int32_t* kelvin, const int32_t* delta) {
  m_CShadMethod = method;
  Take(m_CShadKelvin, kelvin);
  Take(m_CShadDelta, delta);
  return 0;
}

int16_t OrvBRawReadParam::GetUTone(int16_t* bkLevel, OrvZCnvPolyLine* rgb, int32_t* rgbType, OrvZCnvPolyLine* r,
                                   int32_t* rType, OrvZCnvPolyLine* g, int32_t* gType, OrvZCnvPolyLine* b,
                                   int32_t* bType, OrvZCnvPolyLine* l, int32_t* lType) const {
  Put(bkLevel, m_nUToneBkLevel);
  CurveOut(m_UToneCurve[0], rgb);
  Put(rgbType, m_UToneRGBType);
  CurveOut(m_UToneCurve[1], r);
  Put(rType, m_UToneRType);
  CurveOut(m_UToneCurve[2], g);
  Put(gType, m_UToneGType);
  CurveOut(m_UToneCurve[3], b);
  Put(bType, m_UToneBType);
  CurveOut(m_UToneCurveL, l);
  Put(lType, m_UToneLType);
  return Method16(m_UToneMethod);
}

int16_t OrvBRawReadParam::SetUTone(int32_t method, int16_t bkLevel, const OrvZCnvPolyLine* rgb, const int32_t* rgbType,
                                   const OrvZCnvPolyLine* r, const int32_t* rType, const OrvZCnvPolyLine* g,
                                   const int32_t* gType, const OrvZCnvPolyLine* b, const int32_t* bType,
                                   const OrvZCnvPolyLine* l, const int32_t* lType) {
  m_UToneMethod = method;
  m_nUToneBkLevel = bkLevel;
  CurveIn(m_UToneCurve[0], rgb);
  CurveIn(m_UToneCurve[1], r);
  CurveIn(m_UToneCurve[2], g);
  CurveIn(m_UToneCurve[3], b);
  CurveIn(m_UToneCurveL, l);
  // The callers always pass the five types; a missing one keeps its type instead of being read
  // through a null pointer.
  Take(m_UToneRGBType, rgbType);
  Take(m_UToneRType, rType);
  Take(m_UToneGType, gType);
  Take(m_UToneBType, bType);
  Take(m_UToneLType, lType);
  return 0;
}

int16_t OrvBRawReadParam::SetBkLevel2(int16_t level) {
  m_BkLevel2 = level;
  return 0;
}

int16_t OrvBRawReadParam::GetSurfaceColorClip(int32_t* factL, int32_t* factH) const {
  Put(factL, m_FactL);
  Put(factH, m_FactH);
  return m_bSurfaceColorClipEX ? 1 : 0;
}

int16_t OrvBRawReadParam::GetHP(double* wtTh, double* fact1, double* fact2) const {
  Put(wtTh, m_HP_WtTh);
  Put(fact1, m_HPFact1);
  Put(fact2, m_HPFact2);
  return Method16(m_HPMethod);
}

int16_t OrvBRawReadParam::SetHP(int32_t method, const double* wtTh, const double* fact1, const double* fact2) {
  m_HPMethod = method;
  if (method != 0) {
    Take(m_HP_WtTh, wtTh);
    Take(m_HPFact1, fact1);
    Take(m_HPFact2, fact2);
  }
  return 0;
}

int16_t OrvBRawReadParam::GetOB(int16_t* values) const {
  if (values != nullptr) std::copy(std::begin(m_OBValue), std::end(m_OBValue), values);
  return Method16(m_OBMethod);
}

int16_t OrvBRawReadParam::SetToneOSMethod(int32_t method) {
  m_ToneOSMethod = method;
  return 0;
}

// ---- geometry ------------------------------------------------------------------------------------

int16_t OrvBRawReadParam::GetRotAffine(double* rotateAng, double* verticalFact, double* horizontalFact,
                                       double* shiftAng) const {
  Put(rotateAng, m_RA_RotateAng);
  Put(verticalFact, m_RA_VirticalAffineFact);
  Put(horizontalFact, m_RA_HorizontalAffineFact);
  Put(shiftAng, m_RA_ShiftAng);
  return Method16(m_RotAffineMethod);
}

int16_t OrvBRawReadParam::SetRotAffine(int32_t method, const double* rotateAng, const double* verticalFact,
                                       const double* horizontalFact, const double* shiftAng) {
  m_RotAffineMethod = method;
  if (method != 0) {
    Take(m_RA_RotateAng, rotateAng);
    Take(m_RA_VirticalAffineFact, verticalFact);
    Take(m_RA_HorizontalAffineFact, horizontalFact);
    Take(m_RA_ShiftAng, shiftAng);
  }
  return 0;
}

int16_t OrvBRawReadParam::GetPersCorrection(int32_t* type, double* points, double* hvPoints, double* aspect) const {
  Put(type, m_RA_PersCorrType);
  if (points != nullptr) std::copy(std::begin(m_RA_PersCorrPoint), std::end(m_RA_PersCorrPoint), points);
  if (hvPoints != nullptr) std::copy(std::begin(m_RA_PersCorrHVPoint), std::end(m_RA_PersCorrHVPoint), hvPoints);
  Put(aspect, m_RA_PersCorrAspect);
  return Method16(m_PersCorrectionMethod);
}

int16_t OrvBRawReadParam::SetPersCorrection(int32_t method, const int32_t* type, const double* points,
                                            const double* hvPoints, const double* aspect) {
  m_PersCorrectionMethod = method;
  if (method != 0) {
    Take(m_RA_PersCorrType, type);
    if (points != nullptr) std::copy(points, points + 8, m_RA_PersCorrPoint);
    if (hvPoints != nullptr) std::copy(hvPoints, hvPoints + 8, m_RA_PersCorrHVPoint);
    Take(m_RA_PersCorrAspect, aspect);
  }
  return 0;
}

// ---- colour tools and unsharp mask ---------------------------------------------------------------

int16_t OrvBRawReadParam::GetFineColorControl(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst,
                                              bool* ver5Mode) const {
  if (src != nullptr) *src = m_FCCSrc;
  if (dst != nullptr) *dst = m_FCCDst;
  Put(ver5Mode, m_FCC_Ver5Mode);
  return Method16(m_FineColorControlMethod);
}

int16_t OrvBRawReadParam::SetFineColorControl(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src,
                                              const OrvZBuffer<_ORVZVECTOR3>* dst, const bool* ver5Mode) {
  m_FineColorControlMethod = method;
  if (method != 0) {
    if (src != nullptr) m_FCCSrc = *src;
    if (dst != nullptr) m_FCCDst = *dst;
    Take(m_FCC_Ver5Mode, ver5Mode);
  }
  return 0;
}

int16_t OrvBRawReadParam::GetColorConversionTool(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst) const {
  if (src != nullptr) *src = m_CCTSrc;
  if (dst != nullptr) *dst = m_CCTDst;
  return Method16(m_ColorConversionToolMethod);
}

int16_t OrvBRawReadParam::SetColorConversionTool(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src,
                                                 const OrvZBuffer<_ORVZVECTOR3>* dst) {
  m_ColorConversionToolMethod = method;
  if (method != 0) {
    if (src != nullptr) m_CCTSrc = *src;
    if (dst != nullptr) m_CCTDst = *dst;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetLuminanceEqualizer(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst) const {
  if (src != nullptr) *src = m_LESrc;
  if (dst != nullptr) *dst = m_LEDst;
  return Method16(m_LuminanceEqualizerMethod);
}

int16_t OrvBRawReadParam::SetLuminanceEqualizer(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src,
                                                const OrvZBuffer<_ORVZVECTOR3>* dst) {
  m_LuminanceEqualizerMethod = method;
  if (method != 0) {
    if (src != nullptr) m_LESrc = *src;
    if (dst != nullptr) m_LEDst = *dst;
  }
  return 0;
}

int16_t OrvBRawReadParam::GetUSM(int32_t* factor, double* radius, double* threshold) const {
  Put(factor, m_USMFactor);
  Put(radius, m_USMRadius);
  Put(threshold, m_USMThreshold);
  return Method16(m_USMMethod);
}

int16_t OrvBRawReadParam::SetUSM(int32_t method, const int32_t* factor, const double* radius, const double* threshold) {
  m_USMMethod = method;
  if (method != 0) {
    Take(m_USMFactor, factor);
    Take(m_USMRadius, radius);
    Take(m_USMThreshold, threshold);
  }
  return 0;
}

// ---- sensor matrix, display, rectangles, camera extras ---------------------------------------------

int16_t OrvBRawReadParam::GetSensor2sRGB(double* out) const {
  bool none = true;
  for (double value : m_Sensor2sRGB) none = none && value == 0.0;
  if (none) return kRefused;
  MatrixOut(m_Sensor2sRGB, out);
  return 0;
}

int16_t OrvBRawReadParam::SetSensor2sRGB(const double* matrix) {
  if (matrix == nullptr) {
    std::fill(std::begin(m_Sensor2sRGB), std::end(m_Sensor2sRGB), 0.0);
  } else {
    MatrixIn(m_Sensor2sRGB, matrix);
  }
  return 0;
}

int16_t OrvBRawReadParam::SetZoomFact(double zoom) {
  if (!(zoom >= 0.0001 && zoom <= 40.0)) return kRefused;
  m_ZoomFact = zoom;
  return 0;
}

int16_t OrvBRawReadParam::SetReduceMethod(int32_t method) {
  m_ReduceMethod = method;
  return 0;
}

int16_t OrvBRawReadParam::GetRectList(OrvZListTemplate<OrvZRect>* out) const {
  if (out == nullptr) return kRefused;
  *out = m_RectList;
  return 0;
}

int16_t OrvBRawReadParam::SetRectList(const OrvZListTemplate<OrvZRect>& list) {
  m_RectList = list;
  return 0;
}

int16_t OrvBRawReadParam::GetSDC(int32_t* tblNo, double* shadowCorrect) const {
  Put(tblNo, m_SDCTblNo);
  Put(shadowCorrect, m_SDCShadowCorrect);
  return Method16(m_SDCMethodMethod);
}

int16_t OrvBRawReadParam::GetPENTAXContrast(int16_t* key, bool* contEnhance, int16_t* contHilight,
                                            int16_t* contShadow) const {
  Put(key, m_PENTAX_nKey);
  Put(contEnhance, m_PENTAX_nContEnhance);
  Put(contHilight, m_PENTAX_nContHilight);
  Put(contShadow, m_PENTAX_nContShadow);
  return 0;
}

int16_t OrvBRawReadParam::GetOF(double* matrix) const {
  MatrixOut(m_OFMatrix, matrix);
  return Method16(m_OFMethod);
}

int16_t OrvBRawReadParam::SetOF(int32_t method, const double* matrix) {
  m_OFMethod = method;
  MatrixIn(m_OFMatrix, matrix);
  return 0;
}

int16_t OrvBRawReadParam::GetMultiAreaWB(OrvZMatrixN* wbR, OrvZMatrixN* wbB) const {
  if (wbR != nullptr) wbR->Assign(m_MultiAreaWBR);
  if (wbB != nullptr) wbB->Assign(m_MultiAreaWBB);
  return 0;
}

int16_t OrvBRawReadParam::SetMultiISMethod(int32_t method) {
  m_MultiISMethod = method;
  return 0;
}

OrvZObjContainer<OrvZObjContents>* OrvBRawReadParam::GetMultiISData(OrvZObjContainer<OrvZObjContents>* out) const {
  if (out == nullptr) return nullptr;
  out->SetContents(nullptr, 0);
  *out = m_MultiISData;
  return out;
}

int16_t OrvBRawReadParam::SetMultiISData(const OrvZObjContainer<OrvZObjContents>& data) {
  m_MultiISData = data;
  return 0;
}

int16_t OrvBRawReadParam::SetAfterVer5(bool afterVer5) {
  m_bAfterVer5 = afterVer5;
  return 0;
}

int16_t OrvBRawReadParam::GetSensorSize(double* size) const {
  if (size == nullptr) return kRefused;
  size[0] = m_SensorSize[0];
  size[1] = m_SensorSize[1];
  return 0;
}

int16_t OrvBRawReadParam::SetSensorSize(double width, double height) {
  m_SensorSize[0] = width;
  m_SensorSize[1] = height;
  return 0;
}

int16_t OrvBRawReadParam::SetSensorPixelSize(double across, double down) {
  m_SensorPixelSize[0] = across;
  m_SensorPixelSize[1] = down;
  return 0;
}

int16_t OrvBRawReadParam::GetSensorRangeType(int32_t* type) const {
  if (type == nullptr) return kRefused;
  *type = m_SensorRangeType;
  return 0;
}

int16_t OrvBRawReadParam::SetSensorRangeType(int32_t type) {
  m_SensorRangeType = type;
  return 0;
}

int16_t OrvBRawReadParam::GetSensorRangeData(OrvZBuffer<_SensorRangeData>* out) const {
  if (out == nullptr) return kRefused;
  *out = m_SensorRangeData;
  return 0;
}

int16_t OrvBRawReadParam::SetSensorRangeData(const OrvZBuffer<_SensorRangeData>* data) {
  if (data == nullptr) {
    if (m_SensorRangeData.m_bOwned) m_SensorRangeData.DeleteFunc();
  } else {
    m_SensorRangeData = *data;
  }
  return 0;
}

int16_t OrvBRawReadParam::SetCMapSatLimit(double value) {
  m_fCMapSatLimit = value;
  return 0;
}

int16_t OrvBRawReadParam::SetCMapFixuvLen(double value) {
  m_fCMapFixuvLen = value;
  return 0;
}

int16_t OrvBRawReadParam::GetPCParamList(OrvZListTemplate<OrvZPCParam>* out) const {
  if (out == nullptr) return kRefused;
  *out = m_PCParamList;
  return 0;
}

int16_t OrvBRawReadParam::GetPCParamList2(OrvZListTemplate<OrvZPCParam>* out) const {
  if (out == nullptr) return kRefused;
  *out = m_PCParamList2;
  return 0;
}

int16_t OrvBRawReadParam::SetPCParamList(const OrvZListTemplate<OrvZPCParam>& list) {
  m_PCParamList = list;
  return 0;
}

int16_t OrvBRawReadParam::SetPCParamList2(const OrvZListTemplate<OrvZPCParam>& list) {
  m_PCParamList2 = list;
  return 0;
}
