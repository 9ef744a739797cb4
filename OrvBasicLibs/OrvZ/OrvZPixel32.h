// A 32-bit pixel as the colour code hands it around: four bytes in memory order blue, green, red
// and a fourth byte (alpha or unused, as the user decides). A plain struct so that arrays of it
// are laid out exactly as the pixel lines of a 32-bit bitmap.
#pragma once

#include <cstdint>

struct OrvZPixel32 {
  uint8_t b;
  uint8_t g;
  uint8_t r;
  uint8_t a;
};

static_assert(sizeof(OrvZPixel32) == 4, "a pixel is four bytes");
