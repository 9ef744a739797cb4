// The polar colour change as a point conversion of its own, used by the colour-temperature
// adjustments. Each of its effects (chroma factor minus 1, hue shift, gain minus 1) is scaled by a
// weight; without conversion limits the weight is 1.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolarPolyLine25D.h"

#include <cstdint>

class OrvZCnvPolarPolyLine25DforCCT : public OrvZCnvPolarPolyLine25D {
 public:
  OrvZCnvPolarPolyLine25DforCCT() = default;
  ~OrvZCnvPolarPolyLine25DforCCT() override = default;

  // With h the angle and c the chroma of `in` around the centre (angle 0 at the centre itself):
  // chroma c * ((chroma curve at h - 1) w + 1), angle (hue curve at h) w + h, gain
  // (gain curve at h - 1) c w + 1; a curve of fewer than 2 points gives h itself. Without a chroma
  // curve `out` is `in` and the gain 1. `in` and `out` may be the same pair. 0.
  int16_t Convert(const double in[2], double out[2], double* gain) const;
};
