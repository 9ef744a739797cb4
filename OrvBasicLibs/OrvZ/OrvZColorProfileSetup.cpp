#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kSingular = -10101;

void SetIdentity(double m[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
}

// Adjugate over determinant; false, out untouched, for a determinant of exactly 0.
bool Invert(double out[3][3], const double m[3][3]) {
  const double a = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double b = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * a + m[0][1] * b + m[0][2] * c;
  if (det == 0.0) return false;
  const double r[3][3] = {
      {a, m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][1] * m[1][2] - m[0][2] * m[1][1]},
      {b, m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2]},
      {c, m[0][1] * m[2][0] - m[0][0] * m[2][1], m[0][0] * m[1][1] - m[0][1] * m[1][0]},
  };
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j] / det;
  }
  return true;
}

bool HasCurves(const OrvZColorNonlinear& conversion) {
  for (const OrvZCnvPolyLine& curve : conversion.m_Curve) {
    if (curve.PointCount >= 2) return true;
  }
  return false;
}

bool Near(double value, double target) { return std::fabs(value - target) <= std::fabs(target) * 1e-10; }

}  // namespace

int16_t OrvZColorProfile::SetToneCurve(const OrvZCnvPolyLine* curve) {
  if (curve != nullptr) {
    m_ToneResponse.SetPoints(curve->Points, curve->PointCount, false);
    m_ToneResponse.PointsKey = curve->PointsKey;
    m_ToneResponse.ContentKey = curve->ContentKey;
  } else {
    m_ToneResponse.Clear();
  }
  m_InverseToneResponse.SetInverse(m_ToneResponse);
  ClearConvertCache();
  return 0;
}

int16_t OrvZColorProfile::SetNonlinear3(const OrvZColorNonlinear* conversion) {
  if (conversion != nullptr) {
    m_Nonlinear3 = *conversion;
    const double env[5] = {100.0, 1.0, 1.0, 1.0, 1.0};
    std::memcpy(m_Nonlinear3.m_dEnv, env, sizeof env);
    m_bNonlinear3Used = HasCurves(m_Nonlinear3);
    ClearConvertCache();
    return 0;
  }
  ResetNonlinear3();
  return 0;
}

int16_t OrvZColorProfile::SetNonlinear4(const OrvZColorNonlinear* conversion) {
  if (conversion != nullptr) {
    m_Nonlinear4 = *conversion;
    const double env[5] = {m_dNonlinearParams[0], m_dMaxValue, m_dNonlinearParams[1], m_dNonlinearParams[2],
                           m_dNonlinearParams[3]};
    std::memcpy(m_Nonlinear4.m_dEnv, env, sizeof env);
    m_bNonlinear4Used = HasCurves(m_Nonlinear4);
    ClearConvertCache();
    return 0;
  }
  ResetNonlinear4();
  return 0;
}

int16_t OrvZColorProfile::SetAvgToneCurve(const OrvZCnvPolyLine* curve) {
  if (curve == nullptr) {
    ResetAvgToneCurve();
    return 0;
  }
  m_AvgToneCurve.SetPoints(curve->Points, curve->PointCount, false);
  m_AvgToneCurve.PointsKey = curve->PointsKey;
  m_AvgToneCurve.ContentKey = curve->ContentKey;
  m_bAvgToneCurveUsed = true;
  ClearConvertCache();
  return 0;
}

int16_t OrvZColorProfile::SetMaxValue(double maxValue) {
  if (std::fabs(maxValue - m_dMaxValue) > std::fabs(maxValue) * 1e-10) {
    m_dMaxValue = maxValue;
    m_dInvMaxValue = 1.0 / maxValue;
    ClearConvertCache();
  }
  m_Nonlinear1.m_dEnv[1] = m_dMaxValue;
  m_Nonlinear2.m_dEnv[1] = m_dMaxValue;
  m_Nonlinear4.m_dEnv[1] = m_dMaxValue;
  return 0;
}

int16_t OrvZColorProfile::SetGamma(const double* gamma) {
  if (gamma == nullptr) return -1;
  m_dGamma = *gamma;
  ClearConvertCache();
  m_dEffectiveExponent = m_dExponent / m_dGamma;
  return 0;
}

int16_t OrvZColorProfile::SetExponent(const double* exponent) {
  if (exponent == nullptr || std::isnan(*exponent) || *exponent < 0.0) return -1;
  if (std::fabs(*exponent - 1.0) <= 1e-10) {
    m_dExponent = 1.0;
    m_bExponentUsed = false;
  } else {
    m_dExponent = *exponent;
    m_bExponentUsed = true;
  }
  m_dEffectiveExponent = m_dExponent / m_dGamma;
  ClearConvertCache();
  return 0;
}

int16_t OrvZColorProfile::SetMatrixAndWhite(const double matrix[3][3], const double* zOverY, const double* xOverY,
                                            const double* y) {
  if (matrix != nullptr) std::memcpy(m_dMatrix, matrix, sizeof m_dMatrix);
  if (y != nullptr) {
    const double scale = *y / m_dWhitePoint[1];
    m_dWhitePoint[0] *= scale;
    m_dWhitePoint[2] *= scale;
    m_dWhitePoint[1] = *y;
  }
  if (zOverY != nullptr) m_dWhitePoint[2] = m_dWhitePoint[1] * *zOverY;
  if (xOverY != nullptr) m_dWhitePoint[0] = m_dWhitePoint[1] * *xOverY;
  UpdateWhiteMatrix();
  ClearConvertCache();
  return 0;
}

int16_t OrvZColorProfile::SetMatrix(const double forward[3][3], const double inverse[3][3]) {
  if (forward == nullptr && inverse == nullptr) {
    SetConvMatrix(nullptr);
    SetInvConvMatrix(nullptr);
    return 0;
  }
  double f[3][3];
  double i[3][3];
  if (forward != nullptr) {
    std::memcpy(f, forward, sizeof f);
  } else if (!Invert(f, inverse)) {
    return kSingular;
  }
  if (inverse != nullptr) {
    std::memcpy(i, inverse, sizeof i);
  } else if (!Invert(i, forward)) {
    return kSingular;
  }
  SetConvMatrix(f);
  SetInvConvMatrix(i);
  return 0;
}

int16_t OrvZColorProfile::SetConvMatrix(const double matrix[3][3]) {
  if (matrix != nullptr) {
    std::memcpy(m_dConvMatrix, matrix, sizeof m_dConvMatrix);
    m_bConvMatrixUsed = !IsIdentity(m_dConvMatrix);
  } else {
    SetIdentity(m_dConvMatrix);
    m_bConvMatrixUsed = false;
  }
  ClearConvertCache();
  return 0;
}

int16_t OrvZColorProfile::SetInvConvMatrix(const double matrix[3][3]) {
  if (matrix != nullptr) {
    std::memcpy(m_dInvConvMatrix, matrix, sizeof m_dInvConvMatrix);
    m_bInvConvMatrixUsed = !IsIdentity(m_dInvConvMatrix);
  } else {
    SetIdentity(m_dInvConvMatrix);
    m_bInvConvMatrixUsed = false;
  }
  ClearConvertCache();
  return 0;
}

// Relies on each component's encoding depending only on that component and never falling.
void OrvZColorProfile::InverseEncode(double out[3], const double target[3], double tolerance) const {
  if (tolerance < 0.0) tolerance = 1e-10;
  double d[3] = {0.0, 0.0, 0.0};
  double encoded[3];
  for (int c = 0; c < 3; ++c) {
    const double t = target[c];
    d[c] = 0.0;
    EncodeValue(encoded, d);
    if (t <= encoded[c] || Near(encoded[c], t)) continue;
    d[c] = m_dMaxValue;
    EncodeValue(encoded, d);
    if (t >= encoded[c] || Near(encoded[c], t)) continue;
    double lo = 0.0;
    double hi = m_dMaxValue;
    for (int step = 0; step < 32; ++step) {
      d[c] = (lo + hi) / 2;
      EncodeValue(encoded, d);
      if (std::fabs(encoded[c] - t) <= std::fabs(t * tolerance)) break;
      if (t > encoded[c]) {
        lo = d[c];
      } else {
        hi = d[c];
      }
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = d[c];
}

int16_t OrvZColorProfile::InverseConvert(const double target[3], double out[3]) const {
  double d[3];
  InverseEncode(d, target, 1e-10);
  if (!m_bInvConvMatrixUsed) {
    for (int c = 0; c < 3; ++c) out[c] = d[c];
    return 0;
  }
  double undo[3][3];
  if (!Invert(undo, m_dInvConvMatrix)) return kSingular;
  for (int j = 0; j < 3; ++j) out[j] = d[0] * undo[0][j] + d[1] * undo[1][j] + d[2] * undo[2][j];
  return 0;
}
