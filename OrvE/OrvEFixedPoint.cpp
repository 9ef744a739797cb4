#include "OrvE/OrvEFixedPoint.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace OrvE {

bool ToFixed16(int32_t& out, double v) {
  if (!(v >= -32768.0 && v <= 32767.0)) return false;
  const double r = std::floor(65536.0 * v + 0.5);
  out = r >= 2147483647.0 ? INT32_MAX : r <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
  return true;
}

void ToFixedMatrix16(int32_t out[12], const double in[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) ToFixed16(out[3 * i + j], in[j][i]);
  }
  for (int j = 0; j < 3; ++j) {
    int64_t limit = INT32_MAX;
    for (int i = 0; i < 3; ++i) {
      const int64_t magnitude = std::llabs(static_cast<int64_t>(out[3 * i + j]));
      if (magnitude != 0) limit = std::min<int64_t>(limit, 715827882 / magnitude);
    }
    out[9 + j] = static_cast<int32_t>(limit);
  }
}

}  // namespace OrvE
