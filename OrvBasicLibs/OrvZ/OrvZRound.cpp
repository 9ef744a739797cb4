#include "OrvBasicLibs/OrvZ/OrvZRound.h"

#include <cmath>

int32_t OrvZFloorSaturated(double x) {
  const double r = std::floor(x);
  if (std::isnan(r) || r < -2147483648.0) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

int32_t OrvZRound(double x) { return OrvZFloorSaturated(x + 0.5); }
