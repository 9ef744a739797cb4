// One reference patch of a colour chart: its reference colour (components 0, 1, 2 in storage
// order), its weight in the fitting (a patch with weight <= 0 is left out), whether it is a neutral
// patch (used for white, black and tone curves rather than the matrix), and its rectangle (left,
// top, right, bottom) in chart coordinates in a description, in image pixels once placed.
#pragma once

#include <cstdint>

struct OrvZColorPatch {
  double Color[3];
  double Weight;
  bool Gray;
  int32_t Rect[4];
};
