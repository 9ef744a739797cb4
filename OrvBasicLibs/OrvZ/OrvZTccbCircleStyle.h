// How a ring is drawn by OrvZTccb::DrawCircleEx: its line width and, for the dashed modes, the dash
// pattern along the circumference (lengths in angle units) and the colour of the gaps.
#pragma once

#include <cstdint>

struct OrvZTccbCircleStyle {
  double width = 1.0;                   // line width in pixels
  double angleUnit = 0.0;               // radians per dash or gap unit
  int32_t dash = 0;                     // dash length in units
  int32_t gap = 0;                      // gap length in units
  uint8_t gapColour[4] = {0, 0, 0, 0};  // blue, green, red, alpha
};
