// A one-dimensional integer convolution kernel: signed 32-bit taps, their sum (the scale; the real
// weight of a tap is tap / scale) and the index of the tap that lines up with the output sample.
// The pipeline stages build their kernels here (Gaussians, least-squares inverses of a blur) and
// apply them themselves; kernels are shared between owners as reference-counted objects.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObjectBasicFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZFilterObject1D : public OrvZObjContents, public OrvZFilterObjectBasicFunctions {
 public:
  OrvZFilterObject1D() = default;
  ~OrvZFilterObject1D() override = default;
  OrvZFilterObject1D(const OrvZFilterObject1D&) = delete;
  OrvZFilterObject1D& operator=(const OrvZFilterObject1D&) = delete;

  // Becomes a copy of `source` (taps, scale, centre). 0, or 0xffff when the taps cannot be
  // allocated.
  int16_t Assign(const OrvZFilterObject1D& source);

  // Number of taps: the buffer's used count when that is set and within the buffer, else its size.
  int32_t GetSize() const { return m_coef.UsedOrCount(); }

  // Sets `count` taps (null: all 0) with the given centre (negative: count / 2) and scale = their
  // sum. A centre at or past count fails with nothing changed; count <= 0 empties the kernel.
  int16_t SetKernel(const int32_t* taps, int32_t count, int32_t centre);
  // Quantises real weights (see OrvZFilterObjectBasicFunctions) and sets them; without weights or
  // taps it is SetKernel with no taps. A failed quantisation leaves the kernel as it was.
  int16_t SetKernelFromDoubles(const double* weights, int32_t count, int32_t centre);

  // A Gaussian of `sigma` with `count` taps: a sigma <= 0 is the widest that fits count taps, a
  // count < 1 the one the sigma needs (OrvZFilterCalc). Callers pass base e and threshold 0.005.
  int16_t MakeUpGaussian(double sigma, int32_t count, double threshold, double base, bool halfTap);
  // The least-squares inverse of `source` (an odd count of 3 or more taps), `extra` taps wider on
  // each side; a negative `extra` tries the widths 0 .. 2 * taps and keeps the one whose own
  // inverse comes closest to the source, stopping at an error of `tolerance` or less.
  int16_t MakeUpInverse(const OrvZFilterObject1D& source, int32_t extra, double tolerance);

  OrvZBufferINT32S m_coef;  // the taps
  int32_t m_lScale = 0;     // sum of the taps
  int32_t m_lCentre = 0;    // index of the tap under the output sample

 private:
  int16_t MakeUpInverseOfWidth(const OrvZFilterObject1D& source, int32_t extra);
};
