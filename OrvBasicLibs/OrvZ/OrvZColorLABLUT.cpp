#include "OrvBasicLibs/OrvZ/OrvZColorLABLUT.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolarPolyLine25DforCCT.h"
#include "OrvBasicLibs/OrvZ/OrvZMeshTransformBase.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {

// floor(x + 0.5) in the 32-bit range, then limited to lo .. hi.
int32_t RoundLimited(double x, int32_t lo, int32_t hi) {
  const double r = std::floor(x + 0.5);
  int32_t v;
  if (r < static_cast<double>(INT32_MIN)) {
    v = INT32_MIN;
  } else if (r > static_cast<double>(INT32_MAX)) {
    v = INT32_MAX;
  } else {
    v = std::isnan(r) ? 0 : static_cast<int32_t>(r);
  }
  return v < lo ? lo : v > hi ? hi : v;
}

double Evaluate(const OrvZCnvPolyLine& curve, double x) {
  return curve.PointCount >= 2 ? curve.GetLinear(x, false) : x;
}

}  // namespace

template <int N1, int N2>
template <class Change>
int16_t OrvZColorLABLUT<N1, N2>::Build(int16_t firstMin, int16_t firstMax, int16_t secondMin, int16_t secondMax,
                                       OrvZProgress* progress, Change change) {
  const double firstRange = static_cast<double>(firstMax) - firstMin;
  const double secondRange = static_cast<double>(secondMax) - secondMin;
  for (int32_t r = 0; r < this->ROWS; ++r) {
    if (progress != nullptr && progress->IsCancel()) return 1;
    const double b = r * secondRange / (N2 - 1) + secondMin;
    for (int32_t c = 0; c < this->COLUMNS; ++c) {
      const double a = c * firstRange / (N1 - 1) + firstMin;
      double out[2] = {a, b};
      double gain = 1.0;
      const int16_t status = change(a, b, out, gain);
      if (status != 0) return status;
      short* node = this->Node(r, c);
      node[0] = static_cast<short>(RoundLimited(out[0], firstMin, firstMax));
      node[1] = static_cast<short>(RoundLimited(out[1], secondMin, secondMax));
      node[2] = static_cast<short>(RoundLimited(gain * 16384.0, -32767, 32767));
    }
  }
  this->m_lFirstMin = firstMin;
  this->m_lFirstMax = firstMax;
  this->m_lFirstRange = static_cast<int32_t>(firstMax) - firstMin;
  this->m_lSecondMin = secondMin;
  this->m_lSecondMax = secondMax;
  this->m_lSecondRange = static_cast<int32_t>(secondMax) - secondMin;
  return this->MakeIndexTables();
}

template <int N1, int N2>
int16_t OrvZColorLABLUT<N1, N2>::MakeFromPolar(const OrvZCnvPolarPolyLine25D& polar, int16_t firstMin, int16_t firstMax,
                                               int16_t secondMin, int16_t secondMax, OrvZProgress* progress) {
  return Build(firstMin, firstMax, secondMin, secondMax, progress,
               [&polar](double a, double b, double out[2], double& gain) -> int16_t {
                 if (polar.m_ChromaCurve.PointCount < 2) return 0;  // identity, gain 1
                 const double da = a - polar.m_dCentre[0];
                 const double db = b - polar.m_dCentre[1];
                 const double h = da == 0.0 && db == 0.0 ? 0.0 : std::atan2(db, da);
                 const double chroma = std::sqrt(da * da + db * db);
                 const double angle = h + Evaluate(polar.m_HueCurve, h);
                 const double newChroma = Evaluate(polar.m_ChromaCurve, h) * chroma;
                 const double cosine = std::cos(angle);
                 double sine;
                 if (angle >= -std::numbers::pi && angle <= std::numbers::pi) {
                   sine = std::sqrt(1.0 - cosine * cosine);
                   if (angle < 0.0) sine = -sine;
                 } else {
                   sine = std::sin(angle);
                 }
                 out[0] = newChroma * cosine + polar.m_dCentre[0];
                 out[1] = newChroma * sine + polar.m_dCentre[1];
                 gain = (Evaluate(polar.m_GainCurve, h) - 1.0) * chroma + 1.0;
                 return 0;
               });
}

template <int N1, int N2>
int16_t OrvZColorLABLUT<N1, N2>::MakeFromPolarCCT(const OrvZCnvPolarPolyLine25DforCCT& polar, int16_t firstMin,
                                                  int16_t firstMax, int16_t secondMin, int16_t secondMax,
                                                  OrvZProgress* progress) {
  // The converter keeps the last gain when it writes none; it starts at 1.
  double gain = 1.0;
  return Build(firstMin, firstMax, secondMin, secondMax, progress,
               [&polar, &gain](double a, double b, double out[2], double& nodeGain) -> int16_t {
                 const double in[2] = {a, b};
                 out[0] = 0.0;
                 out[1] = 0.0;
                 const int16_t status = polar.Convert(in, out, &gain);
                 nodeGain = gain;
                 return status;
               });
}

template <int N1, int N2>
int16_t OrvZColorLABLUT<N1, N2>::MakeFromMesh(const OrvZMeshTransformBase<OrvZVector3, 3>& mesh, int16_t firstMin,
                                              int16_t firstMax, int16_t secondMin, int16_t secondMax,
                                              OrvZProgress* progress) {
  return Build(firstMin, firstMax, secondMin, secondMax, progress,
               [&mesh](double a, double b, double out[2], double& gain) -> int16_t {
                 OrvZVector3 in;
                 in.x = a;
                 in.y = b;
                 OrvZVector3 moved;
                 const int16_t status = mesh.Transform(in, moved);
                 if (status != 0) return status;
                 out[0] = moved.x;
                 out[1] = moved.y;
                 gain = std::exp(moved.z);
                 return 0;
               });
}

template class OrvZColorLABLUT<128, 128>;
