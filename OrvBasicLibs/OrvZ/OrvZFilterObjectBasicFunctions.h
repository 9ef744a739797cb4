// What the one- and two-dimensional filter kernels share: turning real weights into integer taps,
// and comparing two one-dimensional kernels by their real weights.
//
// Every kernel of the library is applied in integers (tap * sample, divided by the scale), so real
// weights are quantised once, here, by one rule: the taps sum to a power of two (32768, or a smaller
// one for kernels with negative taps) and their absolute sum stays near or below 32768, which keeps
// 16-bit samples times the taps inside 32 bits. The rounding remainder goes to one named tap (the
// centre), so the sum is exact and a flat area passes unchanged.
#pragma once

#include <cstdint>

class OrvZFilterObject1D;

class OrvZFilterObjectBasicFunctions {
 public:
  // Largest target of the automatic scale, and the smallest one it may fall to.
  static constexpr int32_t FULL_SCALE = 32768;
  static constexpr int32_t MIN_SCALE = 256;

  // out[0..count-1] = weights scaled so that their rounded values sum to exactly `target`; the
  // multiplier is searched by bisection (32 steps at most) for the smallest rounding error, and
  // what is left over is added to out[centre]. `centre` must lie in 0..count-1.
  static void QuantizeKernelToSum(int32_t* out, const double* weights, int32_t count, int32_t centre, int32_t target);
  // Quantises to 32768, or to the power of two (down to 256) that brings the absolute sum of the
  // taps near 32768. 0, or -1 when even 256 leaves the absolute sum above 4194304; out is then
  // scratch.
  static int16_t QuantizeKernel(int32_t* out, const double* weights, int32_t count, int32_t centre);

  // Sum of the squared differences of the two kernels' real weights (tap / scale), lined up at
  // their centres; a tap outside a kernel counts as 0.
  static double CalcSquaredDistance(const OrvZFilterObject1D& a, const OrvZFilterObject1D& b);
};
