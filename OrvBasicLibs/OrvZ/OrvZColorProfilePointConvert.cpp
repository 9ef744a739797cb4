#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZMath.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsOne(double g) { return std::fabs(g - 1.0) <= 1e-10; }

}  // namespace

double OrvZColorProfile::PowerWithToe(double x, double g, double slope) {
  if (IsOne(g) && x >= 0.0) return x;
  const double power = OrvZMath::FastPow(x, g);
  if (g > 1.0) return std::max(x / slope, power);
  return std::min(slope * x, power);
}

void OrvZColorProfile::DecodeValue(double out[3], const double in[3]) const {
  double result[3];
  for (int c = 0; c < 3; ++c) {
    const double v = std::clamp(in[c] * m_dInvMaxValue, 0.0, 1.0);
    double w = v;
    if (!IsOne(m_dGamma)) w = m_bLinearToe ? PowerWithToe(v, m_dGamma) : OrvZMath::FastPow(v, m_dGamma);
    if (m_InverseToneResponse.PointCount >= 2) w = m_InverseToneResponse.GetLinear(w, false);
    result[c] = std::clamp(m_dMaxValue * w, 0.0, m_dMaxValue);
  }
  for (int c = 0; c < 3; ++c) out[c] = result[c];
}

// Equal inputs give equal outputs here without a single-value path: every step works on each
// component alone and the same value takes the same road.
void OrvZColorProfile::EncodeValue(double out[3], const double in[3]) const {
  double p[3];
  for (int c = 0; c < 3; ++c) {
    double b = in[c] * m_dInvMaxValue;
    if (m_ToneResponse.PointCount >= 2) b = m_ToneResponse.GetLinear(b, false);
    p[c] = std::clamp(b, 0.0, 1.0);
  }
  if (m_bNonlinear3Used) m_Nonlinear3.Convert(p, p);
  for (int c = 0; c < 3; ++c) {
    const double e =
        m_bLinearToe ? PowerWithToe(p[c], m_dEffectiveExponent) : OrvZMath::FastPow(p[c], m_dEffectiveExponent);
    p[c] = m_dMaxValue * e;
  }
  m_Nonlinear4.Convert(out, p);
}
