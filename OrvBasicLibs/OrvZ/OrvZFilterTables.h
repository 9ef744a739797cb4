// Process-wide lookup tables of the filter library: gamma curves, the rounded division by 10 of the
// luminance grey, and the integer coefficient tables of the 8-bit YCbCr conversions. Per-pixel loops
// read them instead of multiplying and dividing. They are filled once by OrvZInitFilterTables (every
// user calls it before reading; later calls cost nothing) and never change afterwards.
#pragma once

#include <cstdint>

// floor(255 x (i / 255)^1.8) and floor(255 x (i / 255)^(1 / 1.8)).
extern uint8_t OrvZFilterGammaTable[256];
extern uint8_t OrvZFilterGammaInverseTable[256];
// (j + 9) / 10 for j = 0 .. 2550: the luminance grey (6 G + 3 R + B) / 10 rounded up.
inline constexpr int32_t ORVZ_GREY_TABLE_SIZE = 2551;
extern uint8_t OrvZFilterGreyTable[ORVZ_GREY_TABLE_SIZE];

// RGB to YCbCr: per channel value k the three terms (k x coefficient) / 256 of Y, Cb and Cr.
struct OrvZYCbCrTerms {
  uint8_t y;
  uint8_t cb;
  uint8_t cr;
};
static_assert(sizeof(OrvZYCbCrTerms) == 3, "three-byte entries");
// Red (77, 43, 128), green (150, 85, 107), blue (29, 128, 21).
extern OrvZYCbCrTerms OrvZFilterYCbCrRed[256];
extern OrvZYCbCrTerms OrvZFilterYCbCrGreen[256];
extern OrvZYCbCrTerms OrvZFilterYCbCrBlue[256];

// YCbCr to RGB, indexed by (chroma - 128) mod 256 with c the signed value; each term c x k / 256
// truncated towards zero.
struct OrvZCbTerms {
  int8_t green;  // c x 86 / 256
  uint8_t unused;
  int16_t blue;  // c x 454 / 256
};
struct OrvZCrTerms {
  int16_t red;   // c x 359 / 256
  int8_t green;  // c x 183 / 256
  uint8_t unused;
};
static_assert(sizeof(OrvZCbTerms) == 4 && sizeof(OrvZCrTerms) == 4, "four-byte entries");
extern OrvZCbTerms OrvZFilterCbTable[256];
extern OrvZCrTerms OrvZFilterCrTable[256];

// Fills all tables the first time; concurrent first calls are safe (one fills, the others wait).
void OrvZInitFilterTables();
