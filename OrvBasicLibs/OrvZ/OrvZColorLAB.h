// Conversion of lines of 16-bit RGB pixels to CIE L*a*b* in 16-bit fixed point and back, by integer
// matrices and one-dimensional look-up tables instead of per-pixel floating point. The formulas are
// those of OrvZColorCIE::XYZToLab and LabToXYZ, with the same constants, turned into tables.
//
// Pixels are three 16-bit words: RGB in memory order B, G, R; L*a*b* in memory order L, a, b, with
// L unsigned in units of 1/256 (L* = 100 is 25600) and a, b signed in units of 1/128, saturated.
//
// One object holds everything for one combination of RGB primaries, white value (the pixel value of
// full-scale white, 1..16384) and clipping settings. Objects are built by MakeUp under a
// process-wide build lock, published in a cache of at most 8 objects and never changed afterwards:
// the line conversions read them from many threads at once without a lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZColorLAB : public OrvZObjContents {
 public:
  // The largest white value the tables support: at 16384 the forward table index still fits the
  // signed 32-bit comparison of the forward conversion.
  static constexpr uint32_t MAX_WHITE = 16384;
  // Number of objects the cache keeps.
  static constexpr int32_t CACHE_SIZE = 8;

  // No tables, zero matrices, D65 white chromaticity with white value 0, clipping off.
  OrvZColorLAB();
  // Every field and every table in full.
  OrvZColorLAB(const OrvZColorLAB& other);
  OrvZColorLAB& operator=(const OrvZColorLAB&) = delete;
  ~OrvZColorLAB() override = default;

  // The shared object for `matrix` (three RGB triples: the red, green and blue primary of the
  // source space in linear sRGB; the identity means the sRGB primaries), the white value and the
  // clipping settings, from the cache or newly built (a copy of the most recently used object, which
  // keeps its tables when the white value is the same). A negative clip parameter switches clipping
  // off; with both at or above 0 each must be at most 256. 0 with the object in `handle`; -1 for a
  // white value outside 1..16384, a clip parameter above 256 or exhausted memory; -10101 for
  // primaries that span no colour space. On failure nothing is cached and `handle` is unchanged.
  static int16_t MakeUp(OrvZObjContainer<OrvZColorLAB>& handle, const double matrix[9], uint32_t white,
                        int32_t clipParam1, int32_t clipParam2, int32_t clipWeight1, int32_t clipWeight2);

  // `count` pixels; source and destination may be the same line. 0.
  int16_t RGBtoLAB(const uint16_t* source, uint16_t* destination, int32_t count) const;
  int16_t LABtoRGB(const uint16_t* source, uint16_t* destination, int32_t count) const;

  // Primaries as three (x, y) pairs R, G, B and the white value: the tables are rebuilt when the
  // white value changed, the matrices when the primaries changed. 0, -1 (a table could not be
  // allocated) or -10101 (collinear primaries or a nearly singular matrix).
  int16_t SetUp(const double primaries[6], int32_t white);

  double m_dRGBToXYZ[3][3];    // row k: XYZ of primary k (R, G, B)
  double m_dWhitexyY[3];       // white chromaticity x, y and, as Y, the white value
  bool m_bClipUsed;            // the backward conversion clips softly instead of clamping
  int32_t m_lClipParam1;       // passing the excess of over-maximum channels on, 1/256
  int32_t m_lClipParam2;       // hue restoration after over-maximum clipping, 1/256
  int32_t m_lClipWeight1;      // luminance compensation of negative channels, 1/256
  int32_t m_lClipWeight2;      // hue restoration after negative clipping, 1/256
  double m_dXYZToRGB[3][3];    // inverse of m_dRGBToXYZ
  double m_dWhiteXYZ[3];       // reference white Xn, Yn, Zn
  int32_t m_lLastIndex;        // last index of the forward tables (-1: none)
  OrvZBufferINT16U m_LTable;   // L* * 256 of Y = i / 4
  OrvZBufferINT32S m_FxTable;  // 64000 f(X / Xn) of X = i / 4
  OrvZBufferINT32S m_FyTable;
  OrvZBufferINT32S m_FzTable;
  int32_t m_lInvLastIndex;       // last index of the backward tables (-1: none)
  OrvZBufferINT32U m_FyFromL;    // 64000 fy of L = i / 256
  OrvZBufferINT16U m_XFromFx;    // X of fx = i / 64000
  OrvZBufferINT16U m_YFromL;     // Y of L = i / 256
  OrvZBufferINT16U m_ZFromFz;    // Z of fz = i / 25600
  int32_t m_lRGBToXYZFixed[12];  // 16.16 coefficients (output by input) and per-input limits
  int32_t m_lXYZToRGBFixed[12];

 private:
  int16_t BuildTables();
};

// The cache of L*a*b* objects, created on first use and destroyed at exit.
OrvZCacheMan<OrvZColorLAB>& ColorLABCache();
