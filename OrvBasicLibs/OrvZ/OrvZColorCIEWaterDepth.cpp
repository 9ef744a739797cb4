// The water-depth white-balance model: a chromaticity shift by (WD, GF) and the reverse
// decomposition of a white into temperature, tint, WD and GF.
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUScale = 119.596295682795;
constexpr double kUOffset = 938.816355140135;
constexpr double kUZero = 0.127390511496727;  // kUScale / kUOffset: no shift at WD = 0
constexpr double kVScale = 1.5626e-5;

bool NearZero(double v) { return OrvZDoubleIsZero(v); }

// Within the relative 1e-10 of a limit.
bool Near(double v, double limit) { return std::fabs(v - limit) <= 1e-10 * limit; }

}  // namespace

int16_t OrvZColorCIE::ApplyWaterDepth(double* outXY, const double* xy, double waterDepth, double factor) {
  if (NearZero(-2.0 * xy[0] + 12.0 * xy[1] + 3.0)) return -1;
  double uv[2];
  if (xyToUV60(uv, xy) != 0) return -1;
  uv[0] += kUScale / (waterDepth + kUOffset) - kUZero;
  uv[1] -= kVScale * waterDepth * (1.0 - factor);
  double result[2];
  if (NearZero(uv[0] - 4.0 * uv[1] + 2.0) || UV60ToXY(result, uv) != 0) return -1;
  outXY[0] = result[0];
  outXY[1] = result[1];
  return 0;
}

int16_t OrvZColorCIE::UV60ToTemperatureWD(double* waterDepth, double* factor, double* kelvin, double* tint,
                                          const double* uv, int32_t steps) {
  double wd = 0.0, gf = 0.0, t = 0.0, h = 0.0;
  bool found = false;
  double mired = 0.0, sampleTint = 0.0;
  if (UV60ToMired(&mired, uv, &sampleTint) == 0 && mired > 0.0 && 1e6 / mired <= 10000.0 && sampleTint <= 0.015) {
    t = 1e6 / mired;
    h = sampleTint;
    found = true;
  } else {
    t = 6500.0;
    double offset = 0.0, daylight = 0.0;
    if (GetDaylightTint(&daylight, 6500.0) != 0) return -1;
    const double n = steps;
    for (int32_t i = 0;; ++i) {
      h = offset + daylight;
      double point[2];
      if (t > 0.0 && MiredToUV60(point, 1e6 / t, h) == 0) {
        const double du = uv[0] - point[0];
        const double dv = uv[1] - point[1];
        if (NearZero(du)) {
          wd = gf = 0.0;
          found = true;
          break;
        }
        const double s = du + kUZero;
        if (du < 0.0 && s > 0.0 && !NearZero(s)) {
          wd = kUScale / s - kUOffset;
          gf = dv / (wd * kVScale) + 1.0;
          if (wd <= 3000.0 && gf >= -2.0 && gf <= 2.0) {
            found = true;
            break;
          }
        }
      }
      if (i >= steps || t <= 3000.0 || Near(t, 3000.0) || t >= 90000.0 || Near(t, 90000.0) || t <= 0.0) return -1;
      double m = 1e6 / t;
      if (gf > 2.0 && h <= 0.03) {
        offset += std::max(0.03 / n, 0.004);
      } else if (gf < -2.0 && h >= -0.01) {
        offset -= std::max(0.01 / n, 0.002);
      } else {
        const double move = std::max(100.0 / n, 10.0);
        m += (wd > 3000.0 || gf < -2.0) ? -move : move;
      }
      t = m > 0.0 && !NearZero(m) ? std::min(90000.0, 1e6 / m) : 90000.0;
      if (GetDaylightTint(&daylight, t) != 0) return -1;
    }
  }
  if (!found) return -1;
  if (waterDepth != nullptr) *waterDepth = wd;
  if (factor != nullptr) *factor = gf;
  if (kelvin != nullptr) *kelvin = t;
  if (tint != nullptr) *tint = h;
  return 0;
}

int16_t OrvZColorCIE::XYToTemperatureWD(double* waterDepth, double* factor, double* kelvin, double* tint,
                                        const double* xy, int32_t steps) {
  if (NearZero(-2.0 * xy[0] + 12.0 * xy[1] + 3.0)) return -1;
  double uv[2];
  if (xyToUV60(uv, xy) != 0) return -1;
  return UV60ToTemperatureWD(waterDepth, factor, kelvin, tint, uv, steps);
}
