// The polar colour change with a third curve over the hue angle: the gain of the third colour
// coordinate (lightness) per unit of chroma, for tables that map a pair of coordinates to a new
// pair and a gain.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolarPolyLine.h"

class OrvZCnvPolarPolyLine25D : public OrvZCnvPolarPolyLine {
 public:
  OrvZCnvPolarPolyLine25D() = default;
  ~OrvZCnvPolarPolyLine25D() override = default;

  OrvZCnvPolyLine m_GainCurve;  // hue angle -> gain factor
};
