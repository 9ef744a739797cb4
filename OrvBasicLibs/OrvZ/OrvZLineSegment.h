// The line of the wide-line drawing and the pen stamp: how far a pixel centre lies from it, where
// the nearest point is, and how far beyond an end the foot of the perpendicular falls (the stamp
// shapes the caps with that overshoot).
//
// A plain record: the creator fills the points, the end mode, slope and intercept and zeroes the
// two caches; GetDistance fills the caches on first use, so one segment is measured against many
// pixels without recomputing the square root.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <cstdint>

struct OrvZLineSegment {
  enum : int32_t { kEndsMatter = 0, kInfiniteLine = 2 };

  double x0, y0;
  double x1, y1;
  int32_t endMode;     // kEndsMatter, kInfiniteLine; any other value: nothing to measure
  double slope;        // (y0 - y1) / (x0 - x1); 0 for a vertical segment
  double intercept;    // y0 - slope * x0; 0 for a vertical segment
  double norm;         // cache of sqrt(slope^2 + 1), 0 until computed
  double normalSlope;  // cache of -1 / slope, 0 until computed (stays 0 for slope 0)

  // Distance of (x, y) from the segment (or line). `nearest` and `overshoot` may be null. For an
  // end mode that measures nothing the distance is 2147483647.0 and the outputs are untouched.
  double GetDistance(double x, double y, _ORVZVECTOR2* nearest, double* overshoot);
};
