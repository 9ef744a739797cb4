// Image information shared by the JPEG decoders, encoders and their readers and writers.
#pragma once

#include <cstdint>

struct ORVBHJIMAGEINFO {
  int32_t m_nPrecision = 8;  // bits per sample
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nComponents = 0;
  int32_t m_nColorKind = 0;  // 0 undecided, 1 YCbCr, 2 grey, 3 RGB, 5 two components
};
