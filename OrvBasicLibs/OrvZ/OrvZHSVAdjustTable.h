// Per-region tone curves in HSV space: each 8-bit component of a pixel is remapped by curves chosen
// by the other two, the hue by a grid over saturation and value (16 x 16 cells), the saturation by
// a grid over hue and value and the value by a grid over hue and saturation (32 x 16 cells each;
// the hue axis wraps), blended bilinearly between neighbouring cells. Several sets of rows, read
// from table files or given by the owner, merge into the strongest adjustment in each direction,
// so one table can gather the adjustments of up to seven files.
//
// Table file: text lines of at most 511 characters (a longer line is read in pieces, each taken as
// a line); the CR of a CR LF ending is dropped, so both endings read alike. Lines starting with ";"
// or empty lines are skipped. "[HTBL]", "[STBL]" or "[VTBL]" (any letter case) opens a section of
// the hue, saturation or value grid; "[END]" closes it, and a section without one runs to the end
// of the file. Inside a section every other line is a row record read as
// "%d %d %lf %lf %lf %lf %d %d" (numbers always with a decimal point, whatever the locale): first
// row, last row, gamma at axis 0 and 15, contrast at axis 0 and 15, pivot at axis 0 and 15. A
// record with fewer fields makes the result ORVZ_HSVTABLE_BAD_ROW while the other records are
// still applied. Row numbers outside the grid's rows (0..15 for the hue grid, 0..31 for the other
// two) are dropped, so no record can reach past the grid.
//
// The tables are read by ApplyLine without locking; setting rows and applying lines of one object
// must not overlap.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZHSVAdjustCell.h"

#include <cstdint>
#include <cstdio>

inline constexpr int16_t ORVZ_HSVTABLE_OPEN_FAILED = -10004;  // 0xD8EC
inline constexpr int16_t ORVZ_HSVTABLE_BAD_ROW = -10005;      // 0xD8EB

class OrvZHSVAdjustTable {
 public:
  static constexpr int32_t HUE_GRID = 0;
  static constexpr int32_t SATURATION_GRID = 256;
  static constexpr int32_t VALUE_GRID = 768;
  static constexpr int32_t CELL_COUNT = 1280;

  OrvZHSVAdjustTable() = default;
  OrvZHSVAdjustTable(const OrvZHSVAdjustTable&) = delete;
  OrvZHSVAdjustTable& operator=(const OrvZHSVAdjustTable&) = delete;

  // Set rows first..last of one grid: along each row the sixteen cells get exponents and pivots
  // interpolated between the values at axis 0 and axis 15, the exponents raised to strength / 255,
  // merged with what the cells hold. Nothing happens for strength 0 or last < first. 0, or -1 when
  // memory for a curve was short (that cell stays the identity).
  int16_t SetHueRows(int32_t first, int32_t last, double gamma0, double gamma15, double contrast0, double contrast15,
                     int32_t pivot0, int32_t pivot15, uint16_t strength);
  int16_t SetSaturationRows(int32_t first, int32_t last, double gamma0, double gamma15, double contrast0,
                            double contrast15, int32_t pivot0, int32_t pivot15, uint16_t strength);
  int16_t SetValueRows(int32_t first, int32_t last, double gamma0, double gamma15, double contrast0, double contrast15,
                       int32_t pivot0, int32_t pivot15, uint16_t strength);

  // Reads a table file (see above) and applies its rows with the strength. Strength 0: 0 without
  // opening the file. 0, ORVZ_HSVTABLE_OPEN_FAILED, or ORVZ_HSVTABLE_BAD_ROW (the last error met).
  int16_t ReadTableFile(const char* path, uint16_t strength);
  // The same over an open text stream, read to its end; the stream stays open.
  int16_t ReadTable(std::FILE* file, uint16_t strength);

  // Adjusts `count` 32-bit pixels (bytes blue, green, red, fourth) in place; the fourth byte is
  // kept. With a mask, pixel i is changed only when mask[4 * i] is not 0.
  void ApplyLine(uint32_t* pixels, int32_t count, const uint8_t* mask) const;

  const OrvZHSVAdjustCell& Cell(int32_t index) const { return m_cells[index]; }
  bool IsHueIdentity() const { return m_hueIdentity != 0; }
  bool IsSaturationIdentity() const { return m_saturationIdentity != 0; }
  bool IsValueIdentity() const { return m_valueIdentity != 0; }

 private:
  int16_t SetRows(int32_t grid, int32_t first, int32_t last, double gamma0, double gamma15, double contrast0,
                  double contrast15, int32_t pivot0, int32_t pivot15, uint16_t strength);
  uint8_t AdjustSaturation(int h, int s, int v) const;
  uint8_t AdjustValue(int h, int s, int v) const;
  uint8_t AdjustHue(int h, int s, int v) const;

  OrvZHSVAdjustCell m_cells[CELL_COUNT];
  uint8_t m_hueIdentity = 1;
  uint8_t m_saturationIdentity = 1;
  uint8_t m_valueIdentity = 1;
};
