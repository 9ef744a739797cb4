#include "OrvBasicLibs/OrvZ/OrvZCnvPolarPolyLine25DforCCT.h"

#include <cmath>

namespace {

double Evaluate(const OrvZCnvPolyLine& curve, double x) {
  return curve.PointCount >= 2 ? curve.GetLinear(x, false) : x;
}

}  // namespace

int16_t OrvZCnvPolarPolyLine25DforCCT::Convert(const double in[2], double out[2], double* gain) const {
  const double a = in[0];
  const double b = in[1];
  if (m_ChromaCurve.PointCount < 2) {
    out[0] = a;
    out[1] = b;
    if (gain != nullptr) *gain = 1.0;
    return 0;
  }
  constexpr double w = 1.0;  // no conversion limits apply
  const double da = a - m_dCentre[0];
  const double db = b - m_dCentre[1];
  const double h = da == 0.0 && db == 0.0 ? 0.0 : std::atan2(db, da);
  const double c = std::sqrt(da * da + db * db);
  const double chroma = c * ((Evaluate(m_ChromaCurve, h) - 1.0) * w + 1.0);
  const double angle = Evaluate(m_HueCurve, h) * w + h;
  out[0] = chroma * std::cos(angle) + m_dCentre[0];
  out[1] = chroma * std::sin(angle) + m_dCentre[1];
  if (gain != nullptr) *gain = (Evaluate(m_GainCurve, h) - 1.0) * c * w + 1.0;
  return 0;
}
