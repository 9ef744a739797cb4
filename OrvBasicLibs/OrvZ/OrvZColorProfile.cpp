#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cmath>
#include <cstring>

namespace {

void SetIdentity(double m[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
}

// The curve takes the source's points as they stand and both its keys.
void TakeCurve(OrvZCnvPolyLine& target, const OrvZCnvPolyLine& source) {
  target.SetPoints(source.Points, source.PointCount, false);
  target.PointsKey = source.PointsKey;
  target.ContentKey = source.ContentKey;
}

void ClearCurves(OrvZColorNonlinear& conversion) {
  for (OrvZCnvPolyLine& curve : conversion.m_Curve) curve.Clear();
}

}  // namespace

OrvZColorProfile::OrvZColorProfile() { Reset(); }

OrvZColorProfile::OrvZColorProfile(const OrvZColorProfile& other) {
  Reset();
  CopySettings(other);
}

OrvZColorProfile& OrvZColorProfile::operator=(const OrvZColorProfile& other) {
  if (this != &other) CopySettings(other);
  return *this;
}

OrvZColorProfile::~OrvZColorProfile() = default;

bool OrvZColorProfile::IsIdentity(const double m[3][3]) {
  for (int r = 0; r < 3; ++r) {
    double distance = 0.0;
    double length = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double d = m[r][c] - (r == c ? 1.0 : 0.0);
      distance += d * d;
      length += m[r][c] * m[r][c];
    }
    if (std::sqrt(distance) > 1e-10 * std::sqrt(length)) return false;
  }
  return true;
}

void OrvZColorProfile::Reset() {
  m_dGamma = 1.0;
  ResetMatrixAndWhite();
  ResetNonlinear1();
  ResetNonlinear2();
  ResetNonlinear3();
  ResetExponent();
  ResetNonlinear4();
  ResetAvgToneCurve();
  m_dMaxValue = 255.0;
  m_dInvMaxValue = 1.0 / 255.0;
  m_lClipParam1 = -1;
  m_lClipParam2 = -1;
  m_lClipLimit = 0x7fffffff;
  m_bClipUsed = false;
  m_lClipWeight1 = 256;
  m_lClipWeight2 = 256;
  ResetToneResponse();
  ResetConvMatrix();
  ResetInvConvMatrix();
  ClearConvertCache();
  m_dNonlinearParams[0] = 100.0;
  m_dNonlinearParams[1] = m_dNonlinearParams[2] = m_dNonlinearParams[3] = 1.0;
  m_bLinearToe = true;
  m_lOversampling = 1;
  m_lOutputMax = -1;
  m_bDither = false;
  m_bTablesValid = false;
}

void OrvZColorProfile::ResetMatrixAndWhite() {
  SetIdentity(m_dMatrix);
  m_dWhitePoint[0] = m_dWhitePoint[1] = m_dWhitePoint[2] = 1.0;
  UpdateWhiteMatrix();
  ClearConvertCache();
}

void OrvZColorProfile::ResetNonlinear1() {
  ClearCurves(m_Nonlinear1);
  m_bNonlinear1Used = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetNonlinear2() {
  ClearCurves(m_Nonlinear2);
  m_bNonlinear2Used = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetNonlinear3() {
  ClearCurves(m_Nonlinear3);
  m_bNonlinear3Used = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetNonlinear4() {
  ClearCurves(m_Nonlinear4);
  m_bNonlinear4Used = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetExponent() {
  m_dExponent = 1.0;
  m_bExponentUsed = false;
  m_dEffectiveExponent = 1.0 / m_dGamma;
  ClearConvertCache();
}

void OrvZColorProfile::ResetAvgToneCurve() {
  m_AvgToneCurve.Clear();
  m_bAvgToneCurveUsed = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetToneResponse() {
  m_ToneResponse.Clear();
  m_InverseToneResponse.SetInverse(m_ToneResponse);
  ClearConvertCache();
}

void OrvZColorProfile::ResetConvMatrix() {
  SetIdentity(m_dConvMatrix);
  m_bConvMatrixUsed = false;
  ClearConvertCache();
}

void OrvZColorProfile::ResetInvConvMatrix() {
  SetIdentity(m_dInvConvMatrix);
  m_bInvConvMatrixUsed = false;
  ClearConvertCache();
}

int16_t OrvZColorProfile::SetToneResponse(double gamma, double maxValue, const OrvZCnvPolyLine* curve, double p1,
                                          double p3, double p4, double p5) {
  m_dGamma = gamma;
  m_dMaxValue = maxValue;
  m_dInvMaxValue = 1.0 / maxValue;
  if (curve != nullptr) {
    TakeCurve(m_ToneResponse, *curve);
  } else {
    m_ToneResponse.Clear();
  }
  m_InverseToneResponse.SetInverse(m_ToneResponse);
  ClearConvertCache();
  for (OrvZColorNonlinear* n : {&m_Nonlinear1, &m_Nonlinear2, &m_Nonlinear4}) {
    n->m_dEnv[0] = p1;
    n->m_dEnv[1] = m_dMaxValue;
    n->m_dEnv[2] = p3;
    n->m_dEnv[3] = p4;
    n->m_dEnv[4] = p5;
  }
  m_dNonlinearParams[0] = p1;
  m_dNonlinearParams[1] = p3;
  m_dNonlinearParams[2] = p4;
  m_dNonlinearParams[3] = p5;
  m_dEffectiveExponent = m_dExponent / m_dGamma;
  return 0;
}

void OrvZColorProfile::UpdateWhiteMatrix() {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m_dWhiteMatrix[r][c] = m_dMatrix[r][c] * m_dWhitePoint[r];
  }
  m_bWhiteMatrixUsed = !IsIdentity(m_dWhiteMatrix);
}

int16_t OrvZColorProfile::GetMatrix(double matrix[3][3], double* zOverY, double* xOverY, double* y) const {
  if (matrix != nullptr) std::memcpy(matrix, m_dMatrix, sizeof m_dMatrix);
  if (zOverY != nullptr) *zOverY = m_dWhitePoint[2] / m_dWhitePoint[1];
  if (xOverY != nullptr) *xOverY = m_dWhitePoint[0] / m_dWhitePoint[1];
  if (y != nullptr) *y = m_dWhitePoint[1];
  return 0;
}

void OrvZColorProfile::ClearConvertCache() {
#ifndef NDEBUG
  // Conversions read the tables without a lock; dropping them under a running conversion is the
  // caller's error (configure before sharing).
  OrvZDebug::Assert(m_lConversionsInProgress.load() == 0, "OrvBasicLibs/OrvZ/OrvZColorProfile", __LINE__,
                    "OrvZColorProfile : a setting changed while conversions run through the profile", true, 0, nullptr,
                    "OrvZColorProfile::ClearConvertCache");
#endif
  OrvZSemaphoreXLocker lock(&m_lock, __LINE__, "OrvBasicLibs/OrvZ/OrvZColorProfile");
  m_DecodeTable.Alloc(0, true);
  for (int c = 0; c < 3; ++c) {
    m_Nonlinear1Table[c].Alloc(0, true);
    m_Nonlinear2Table[c].Alloc(0, true);
    m_EncodeTable[c].Alloc(0, true);
  }
  m_bTablesValid = false;
}

void OrvZColorProfile::CopySettings(const OrvZColorProfile& o) {
  std::memcpy(m_dMatrix, o.m_dMatrix, sizeof m_dMatrix);
  std::memcpy(m_dWhitePoint, o.m_dWhitePoint, sizeof m_dWhitePoint);
  m_bWhiteMatrixUsed = o.m_bWhiteMatrixUsed;
  std::memcpy(m_dWhiteMatrix, o.m_dWhiteMatrix, sizeof m_dWhiteMatrix);
  m_bNonlinear1Used = o.m_bNonlinear1Used;
  m_Nonlinear1 = o.m_Nonlinear1;
  m_bNonlinear2Used = o.m_bNonlinear2Used;
  m_Nonlinear2 = o.m_Nonlinear2;
  m_bNonlinear3Used = o.m_bNonlinear3Used;
  m_Nonlinear3 = o.m_Nonlinear3;
  m_bExponentUsed = o.m_bExponentUsed;
  m_dExponent = o.m_dExponent;
  m_bNonlinear4Used = o.m_bNonlinear4Used;
  m_Nonlinear4 = o.m_Nonlinear4;
  m_bAvgToneCurveUsed = o.m_bAvgToneCurveUsed;
  TakeCurve(m_AvgToneCurve, o.m_AvgToneCurve);
  m_dMaxValue = o.m_dMaxValue;
  m_dInvMaxValue = o.m_dInvMaxValue;
  m_dGamma = o.m_dGamma;
  m_lClipParam1 = o.m_lClipParam1;
  m_lClipParam2 = o.m_lClipParam2;
  m_lClipLimit = o.m_lClipLimit;
  m_bClipUsed = o.m_bClipUsed;
  m_lClipWeight1 = o.m_lClipWeight1;
  m_lClipWeight2 = o.m_lClipWeight2;
  TakeCurve(m_ToneResponse, o.m_ToneResponse);
  TakeCurve(m_InverseToneResponse, o.m_InverseToneResponse);
  m_bConvMatrixUsed = o.m_bConvMatrixUsed;
  std::memcpy(m_dConvMatrix, o.m_dConvMatrix, sizeof m_dConvMatrix);
  m_bInvConvMatrixUsed = o.m_bInvConvMatrixUsed;
  std::memcpy(m_dInvConvMatrix, o.m_dInvConvMatrix, sizeof m_dInvConvMatrix);
  ClearConvertCache();
  std::memcpy(m_dNonlinearParams, o.m_dNonlinearParams, sizeof m_dNonlinearParams);
  m_bLinearToe = o.m_bLinearToe;
  m_lOversampling = o.m_lOversampling;
  m_lOutputMax = o.m_lOutputMax;
  m_dEffectiveExponent = o.m_dEffectiveExponent;
  m_bDither = o.m_bDither;
  m_WorkPixels.Alloc(0, true);
}

int16_t OrvZColorProfile::GetNonlinear1(const OrvZColorProfile* profile, OrvZColorNonlinear* out) {
  if (profile == nullptr || out == nullptr) return -1;
  *out = profile->m_Nonlinear1;
  return 0;
}

int16_t OrvZColorProfile::GetNonlinear2(const OrvZColorProfile* profile, OrvZColorNonlinear* out) {
  if (profile == nullptr || out == nullptr) return -1;
  *out = profile->m_Nonlinear2;
  return 0;
}
