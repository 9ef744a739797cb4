// The coverage arithmetic of alpha stamping: an alpha value a stands for coverage a / scale; a
// stamp adds its coverage as a union (d + t - d t) or erases it (d - d t), and the result, limited
// to 0 .. 1, is stored as floor(scale x result + 0.5) limited to a byte.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

struct OrvZCoverage {
  static uint8_t Combine(uint8_t dest, uint8_t stamp, double scale, bool erase) {
    const double d = dest / scale, t = stamp / scale;
    const double result = std::clamp(erase ? d - d * t : d + t - d * t, 0.0, 1.0);
    return static_cast<uint8_t>(std::clamp(std::floor(scale * result + 0.5), 0.0, 255.0));
  }
};
