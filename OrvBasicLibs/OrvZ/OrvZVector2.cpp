#include "OrvBasicLibs/OrvZ/OrvZVector2.h"

#include <cmath>

void OrvZVector2::Normalize(_ORVZVECTOR2& v) {
  // hypot: the squares of tiny components would underflow to a zero length.
  const double length = std::hypot(v.x, v.y);
  if (length == 0.0) {
    v = {0.0, 0.0};
    return;
  }
  // Divided rather than multiplied by the reciprocal, which overflows for subnormal lengths.
  v.x /= length;
  v.y /= length;
}
