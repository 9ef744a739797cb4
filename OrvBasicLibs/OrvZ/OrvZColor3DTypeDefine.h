// Names shared by the 3D colour map and its grid: the record tags of the three grid encodings and
// the limits of a grid. A mix-in without data, so both classes (and their users) say the same thing.
#pragma once

#include <cstdint>

struct OrvZColor3DTypeDefine {
  // Record tags of the stored grid: plain planes of running sums, residuals of a polynomial
  // along the innermost axis, and residuals of the best of three axis predictions with zero runs.
  static constexpr int32_t TAG_PLANES = 302;
  static constexpr int32_t TAG_POLYNOMIAL = 304;
  static constexpr int32_t TAG_PREDICTED = 305;
  static constexpr int32_t MODE_PLANES = 0;
  static constexpr int32_t MODE_POLYNOMIAL = 1;
  static constexpr int32_t MODE_PREDICTED = 2;

  // Grid points per axis that a map may have. Fewer than 2 leave no cell to interpolate in; the
  // upper bound keeps a stored size from asking for more than about 100 MB of grid.
  static constexpr int32_t MIN_GRID_POINTS = 2;
  static constexpr int32_t MAX_GRID_POINTS = 256;

  // The grid's output scale: 20000 is full output.
  static constexpr int32_t GRID_FULL_SCALE = 20000;
};
