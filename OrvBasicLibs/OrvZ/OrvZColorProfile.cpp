#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cstring>

namespace {

void SetIdentity(double m[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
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

void OrvZColorProfile::Reset() {
  m_dGamma = 1.0;
  SetIdentity(m_dMatrix);
  m_dWhitePoint[0] = m_dWhitePoint[1] = m_dWhitePoint[2] = 1.0;
  SetIdentity(m_dWhiteMatrix);
  m_bWhiteMatrixUsed = false;
  m_dExponent = 1.0;
  m_bExponentUsed = false;
  m_dEffectiveExponent = 1.0 / m_dGamma;
  m_dMaxValue = 255.0;
  m_dInvMaxValue = 1.0 / 255.0;
  m_lClipParam1 = -1;
  m_lClipParam2 = -1;
  m_lClipLimit = 0x7fffffff;
  m_bClipUsed = false;
  m_lClipWeight1 = 256;
  m_lClipWeight2 = 256;
  SetIdentity(m_dConvMatrix);
  m_bConvMatrixUsed = false;
  SetIdentity(m_dInvConvMatrix);
  m_bInvConvMatrixUsed = false;
  ClearConvertCache();
  m_dNonlinearParams[0] = 100.0;
  m_dNonlinearParams[1] = m_dNonlinearParams[2] = m_dNonlinearParams[3] = 1.0;
  m_bLinearToe = true;
  m_lOversampling = 1;
  m_lOutputMax = -1;
  m_bDither = false;
}

int16_t OrvZColorProfile::SetToneResponse(double gamma, double maxValue, const OrvZCnvPolyLine* curve, double p1,
                                          double p3, double p4, double p5) {
  if (curve != nullptr) return -1;
  m_dGamma = gamma;
  m_dMaxValue = maxValue;
  m_dInvMaxValue = 1.0 / maxValue;
  ClearConvertCache();
  m_dNonlinearParams[0] = p1;
  m_dNonlinearParams[1] = p3;
  m_dNonlinearParams[2] = p4;
  m_dNonlinearParams[3] = p5;
  m_dEffectiveExponent = m_dExponent / m_dGamma;
  return 0;
}

void OrvZColorProfile::ClearConvertCache() {
  OrvZSemaphoreXLocker lock(&m_lock, __LINE__, "OrvBasicLibs/OrvZ/OrvZColorProfile");
  m_bTablesValid = false;
}

void OrvZColorProfile::CopySettings(const OrvZColorProfile& o) {
  std::memcpy(m_dMatrix, o.m_dMatrix, sizeof m_dMatrix);
  std::memcpy(m_dWhitePoint, o.m_dWhitePoint, sizeof m_dWhitePoint);
  m_bWhiteMatrixUsed = o.m_bWhiteMatrixUsed;
  std::memcpy(m_dWhiteMatrix, o.m_dWhiteMatrix, sizeof m_dWhiteMatrix);
  m_bExponentUsed = o.m_bExponentUsed;
  m_dExponent = o.m_dExponent;
  m_dMaxValue = o.m_dMaxValue;
  m_dInvMaxValue = o.m_dInvMaxValue;
  m_dGamma = o.m_dGamma;
  m_lClipParam1 = o.m_lClipParam1;
  m_lClipParam2 = o.m_lClipParam2;
  m_lClipLimit = o.m_lClipLimit;
  m_bClipUsed = o.m_bClipUsed;
  m_lClipWeight1 = o.m_lClipWeight1;
  m_lClipWeight2 = o.m_lClipWeight2;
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
}
