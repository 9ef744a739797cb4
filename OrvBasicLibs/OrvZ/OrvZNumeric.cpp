#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include <cmath>

bool OrvZDoubleIsZero(double value, double tolerance) {
  if (value == 0.0) return true;  // both zeros, whatever the tolerance
  if (tolerance < 0.0) tolerance = 1e-10;
  // Written as two comparisons so that a NaN, which compares false with everything, gives false.
  return -tolerance <= value && value <= tolerance;
}

namespace {

constexpr double kDefaultTolerance = 1e-10;

int32_t SaturatedInt(double r) {
  if (!(r >= -2147483648.0)) return INT32_MIN;  // NaN lands here too
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

}  // namespace

bool OrvZDoubleIsEqual(double a, double b, double tolerance) {
  if (a == b) return true;
  if (tolerance < 0.0) tolerance = kDefaultTolerance;
  const double d = std::fabs(b) < 1.0 ? tolerance : std::fabs(b) * tolerance;
  return b - d <= a && a <= b + d;
}

bool OrvZDoubleIsNear(double a, double b, double tolerance) {
  if (a == b) return true;
  if (tolerance < 0.0) tolerance = kDefaultTolerance;
  const double d = std::fabs(b * tolerance);
  return b - d <= a && a <= b + d;
}

int32_t OrvZFloorToInt(double x) { return SaturatedInt(std::floor(x + kDefaultTolerance)); }

int32_t OrvZCeilToInt(double x) { return SaturatedInt(std::ceil(x - kDefaultTolerance)); }
