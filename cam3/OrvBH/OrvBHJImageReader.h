// The input of the JPEG encoders: the encoder asks its reader for the image information and pulls
// the rows. Readers over tiled images and test sources implement it; the interface itself supplies
// nothing (ReadLine answers 0xFFFF).
#pragma once

#include "cam3/OrvBH/OrvBHJImageInfo.h"

#include <cstdint>

class OrvBHJImageReader {
 public:
  OrvBHJImageReader() = default;
  virtual ~OrvBHJImageReader() = default;

  // Fills the information of the image the reader supplies; false when it has none.
  virtual bool GetImageInfo(ORVBHJIMAGEINFO* info);
  virtual void SetDensity(int32_t vertical, int32_t horizontal);
  // Copies row `row` (0-based) to the destination: the samples of each pixel in turn, 16 or 8 bits
  // each as the encoder asked. 0 on success.
  virtual uint16_t ReadLine(int32_t row, void* destination);

  int32_t m_nDensityY = 72;
  int32_t m_nDensityX = 72;
};
