// A two-dimensional integer convolution kernel: width x height signed 32-bit taps row by row (tap
// (x, y) at x + width * y), their sum (the scale) and the tap under the output sample. Stages that
// blur in two dimensions at once, or sharpen with the outer product of two one-dimensional kernels
// composed with a small kernel of their own, build it here; like the one-dimensional kernel, every
// real-valued kernel is re-quantised so that its scale is again a power of two.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObjectBasicFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZFilterObject1D;

class OrvZFilterObject2D : public OrvZObjContents, public OrvZFilterObjectBasicFunctions {
 public:
  OrvZFilterObject2D() = default;
  ~OrvZFilterObject2D() override = default;
  OrvZFilterObject2D(const OrvZFilterObject2D&) = delete;
  OrvZFilterObject2D& operator=(const OrvZFilterObject2D&) = delete;

  // Sets width x height taps (null: all 0), negative centres becoming width / 2 and height / 2,
  // scale = their sum. A centre at or past its side fails with nothing changed; a side <= 0
  // empties the kernel.
  int16_t SetKernel(const int32_t* taps, int32_t width, int32_t height, int32_t centreX, int32_t centreY);
  // Quantises width x height real weights and sets them; the rounding remainder goes to the centre
  // tap. A failed quantisation leaves the kernel as it was.
  int16_t SetKernelFromDoubles(const double* weights, int32_t width, int32_t height, int32_t centreX, int32_t centreY);

  // A count x count Gaussian (sigma and count derived from each other as for one dimension).
  int16_t MakeUpGaussian(double sigma, int32_t count, double threshold, double base, bool halfTap);
  // The outer product: weight (x, y) = horizontal tap x times vertical tap y, centred where the two
  // kernels are.
  int16_t MakeUpProduct(const OrvZFilterObject1D& horizontal, const OrvZFilterObject1D& vertical);
  // The full convolution of two kernels: applying the result equals applying both.
  int16_t MakeUpConvolution(const OrvZFilterObject2D& first, const OrvZFilterObject2D& second);

  // The tap at (x, y).
  int32_t Tap(int32_t x, int32_t y) const { return m_coef.m_pData[x + m_lWidth * y]; }

  OrvZBufferINT32S m_coef;  // the taps, row by row
  int32_t m_lScale = 0;     // sum of the taps
  int32_t m_lCentreX = 0;
  int32_t m_lCentreY = 0;
  int32_t m_lWidth = 0;
  int32_t m_lHeight = 0;
};
