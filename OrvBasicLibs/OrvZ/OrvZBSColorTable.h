// The colour look-up set of a drawing object: how a source line of 32-bit pixels is composited
// onto a destination line. The operator in the mode selects table blends through three 256 x 256
// tables (one per channel, indexed destination level * 256 + source level), thresholds, colour
// keys, random dithering, channel inversion driven by flag bits in the source's fourth byte, a
// plain copy, alpha compositing and a colourise operator on hue, saturation and value.
//
// The drawing layers own the set and fill it (they add construction from their settings and
// copying); this class holds the fields, the mode setter that prepares the tables, and the pixel
// arithmetic. The operations only read the set, so many threads may composite through one set at
// once; only the random dithering operator draws on the calling thread's random sequence.
//
// Pixels are four bytes: channels c0, c1, c2 and the alpha or flag byte. Alpha weights are on a
// 2^23 scale; full weight is 8388735 (255 * 32897), so (level * weight) >> 23 stays within a byte.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZLookUpTable.h"

#include <cstdint>

class OrvZBSColorTable {
 public:
  // Bits and whole values of the mode.
  static constexpr uint32_t MODE_UNSET = 0;
  static constexpr uint32_t MODE_COLORIZE = 0x800;  // with low byte 1, single pixels only
  static constexpr uint32_t MODE_OPERATOR = 0xF000;
  static constexpr uint32_t MODE_REGION = 0x10000;
  static constexpr uint32_t MODE_NO_TABLES = 4096;  // operator 0x1000; SetMode leaves its tables to the owner
  static constexpr uint32_t MODE_ALPHA = 4097;
  static constexpr uint32_t MODE_ALPHA2 = 4098;
  static constexpr uint32_t FULL_WEIGHT = 8388735;

  // Indexes into m_Tables.
  static constexpr int TABLE_A = 0;      // channel 0; also the one-dimensional table
  static constexpr int TABLE_B = 1;      // channel 1
  static constexpr int TABLE_C = 2;      // channel 2
  static constexpr int TABLE_LEVEL = 3;  // 256 bytes used outside the region rectangle
  static constexpr int TABLE_COUNT = 10;

  OrvZBSColorTable() = default;
  OrvZBSColorTable(const OrvZBSColorTable&) = delete;
  OrvZBSColorTable& operator=(const OrvZBSColorTable&) = delete;

  // Stores the mode. For modes other than 4096 table A becomes an owned 64 KB table (zeroed; an
  // owned one of that size is kept as it is) that tables B and C share, and the alpha weights of
  // full opacity (level * 32897) are made when the set has none. False (mode unchanged) when
  // memory runs out.
  bool SetMode(uint32_t mode);

  // The composited pixel (out starts as the destination); answers out.
  uint32_t* ApplyPixel(uint32_t* out, uint32_t source, uint32_t destination) const;
  // Composites count pixels in place into the destination; (x, y) is the line's position for the
  // region rectangle. True; false for an operator outside the set's operators or null lines, and
  // for operator 0x8000 with level 0, no threshold and the line in the region's rows (the whole
  // line then gets the level table).
  bool ApplyLine(const uint32_t* source, uint32_t* destination, int32_t count, int32_t x, int32_t y) const;
  // Alpha compositing for modes 4097 and 4098; any other mode is ApplyLine at (0, 0).
  bool ApplyLineBlend(const uint32_t* source, uint32_t* destination, int32_t count) const;
  // The overlay operators (0x8000, 0x9000, 0xA000) along a resampled source: output k reads source
  // pixel numerator * (start + k) / denominator. 1 for 0x8000 (0 in the level-table case of
  // ApplyLine) and 0x9000, 0 for 0xA000; other operators, the colourise bit, null lines or a
  // denominator that is not positive: 0 and nothing written.
  int32_t ApplyLineStretched(const uint32_t* source, uint32_t* destination, int32_t count, int32_t numerator,
                             int32_t denominator, int32_t start, int32_t x, int32_t y) const;
  // Operators 0x8000, 0x9000 and 0xA000 without the colourise bit.
  bool IsOverlayMode() const;

  uint32_t m_dwMode = MODE_UNSET;
  OrvZLookUpTable m_Tables[TABLE_COUNT];
  // Indexed by a source alpha byte; valid when m_bAlphaWeights.
  uint32_t m_AlphaWeights[256] = {};
  bool m_bAlphaWeights = false;
  uint32_t m_dwColorizeEnable = 0;
  uint32_t m_ColorizeSaturation[256] = {};  // low byte used
  uint32_t m_ColorizeValue[256] = {};       // low byte used
  uint8_t m_Threshold[3] = {};              // all 255: the per-channel flag bits are off
  uint8_t m_Level = 0;                      // non-zero also enables the bit-7 inversion
  bool m_bInvertFlagBits = false;           // flag bits 3 .. 1 invert channels 0 .. 2
  bool m_bInvertFlagBit1 = false;           // flag bit 1 (0x02) inverts all three channels
  bool m_bKeyTest1 = false;
  bool m_bKeyTest2 = false;
  bool m_bKeyInvert1 = false;
  bool m_bKeyInvert2 = false;
  bool m_bKeyRange2 = false;
  uint32_t m_Key1 = 0xff0000;
  uint32_t m_Key2 = 0x00ff00;
  uint32_t m_Key3 = 0x80808080;
  uint8_t m_KeyLow[3] = {};
  uint8_t m_KeyHigh[3] = {};
  int32_t m_Left = 0;
  int32_t m_Top = 0;
  int32_t m_Right = 0;
  int32_t m_Bottom = 0;
  uint32_t m_dwExtraColor = 0;
  OrvZLookUpTable m_ExtraTable;

 private:
  bool RegionActive() const;
  uint32_t Weight(uint8_t alpha) const;
  // One pixel of the operators that have no region or stretched path; `single` selects the
  // per-pixel variants.
  void Compose(uint8_t* d, const uint8_t* s, bool single) const;
  // The overlay operators over a line whose output k reads source pixel index(k). Answers the
  // status of the line form (false only in the level-table case). Single pixels pass no region.
  bool Overlay(const uint32_t* source, uint32_t* destination, int32_t count, int64_t numerator, int64_t denominator,
               int64_t start, int32_t x, int32_t y, bool useRegion) const;
};
