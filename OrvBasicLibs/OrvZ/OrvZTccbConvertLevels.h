// The per-pixel conversion that turns 64-bit pixels (blue, green, red, alpha as 16-bit values)
// into 32-bit ones for display: input level curves, a 3 x 3 colour matrix, output level curves
// and an alpha curve, each stage switched on separately. It is the parameter record of the
// 64-to-32-bit tile converter; the display path builds one that maps the image's black and white
// levels onto 0 ... 255.
//
// The record owns its curves; a clone copies every curve with its table, so converters can keep
// private copies. Nothing here switches the output curves or the matrix on: a record that arrives
// with them set (filled by its creator, or cloned) applies them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZLevelCurve.h"

#include <cstddef>
#include <cstdint>

class OrvZTccbConvertLevels {
 public:
  // Everything off, one curve for all channels, no curves, the identity matrix.
  OrvZTccbConvertLevels();
  ~OrvZTccbConvertLevels();
  OrvZTccbConvertLevels(const OrvZTccbConvertLevels&) = delete;
  OrvZTccbConvertLevels& operator=(const OrvZTccbConvertLevels&) = delete;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // Input curves on, one curve for all channels (made when missing), set with a table of 65536
  // entries. -10003 when the curve or its table cannot be had.
  int16_t SetInputCurve(double gamma, double inMin, double inMax, double outMin, double outMax);
  // Alpha curve on (made when missing), linear. -10003 when the curve cannot be had.
  int16_t SetAlphaCurve(double inMin, double inMax, double outMin, double outMax);

  // Channels 0 ... 2 through the input curves, the matrix and the output curves, channel 3 (alpha)
  // through the alpha curve; stages that are off pass values on unchanged.
  void ConvertPixel(const double in[4], double out[4]) const;
  // One 64-bit pixel to four bytes (each value below 0 gives 0, above 255 gives 255, else it is
  // truncated); the bytes are also returned packed, channel k in bits 8k ... 8k + 7.
  uint32_t ConvertPixel64(uint8_t out[4], const uint16_t pixel[4]) const;
  // `count` 64-bit pixels to packed 32-bit values as ConvertPixel64. Returns 0.
  int16_t ConvertLine64(uint32_t* out, const uint16_t* pixels, int32_t count) const;

  // A deep copy; null when out of memory.
  OrvZTccbConvertLevels* Clone() const;

  bool m_bInputCurves = false;
  bool m_bOneInputCurve = true;
  OrvZLevelCurve* m_pInputCurve[3] = {nullptr, nullptr, nullptr};
  bool m_bOutputCurves = false;
  bool m_bOneOutputCurve = true;
  OrvZLevelCurve* m_pOutputCurve[3] = {nullptr, nullptr, nullptr};
  bool m_bAlphaCurve = false;
  OrvZLevelCurve* m_pAlphaCurve = nullptr;
  bool m_bMatrix = false;
  double m_dMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

 private:
  void FreeCurves();
};

// The name under which the tile converters know the record.
using OrvZTccbConvertParam = OrvZTccbConvertLevels;
