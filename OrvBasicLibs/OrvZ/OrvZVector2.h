// Operations on a two-dimensional vector of doubles (_ORVZVECTOR2) that colour and develop code
// use for directions in a chromaticity plane.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

class OrvZVector2 {
 public:
  // Scales the vector to length 1 in place; a zero vector becomes (0, 0). A vector whose length is
  // not a number becomes not a number in both parts.
  static void Normalize(_ORVZVECTOR2& v);
};
