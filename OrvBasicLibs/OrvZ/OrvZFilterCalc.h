// Sizing of Gaussian kernels: how many taps a Gaussian of a given sigma needs before its weights
// fall below a threshold, and the other way round, the widest sigma that still fits a wanted
// number of taps. The kernel objects and the stages that ask for a kernel by size or by sigma both
// use these, so a size and a sigma always correspond the same way.
#pragma once

#include <cstdint>

class OrvZFilterCalc {
 public:
  // Number of taps (odd) of a Gaussian of `sigma` with weights base^(-x^2 / (2 sigma^2)): taps are
  // added on both sides while the next weight is at least `threshold` times the sum so far (a
  // negative threshold: at least |threshold| absolutely). With `halfTap` the taps sit at half
  // offsets (k - 0.5). A weight that has fallen to 0, or a kernel beyond MAX_HALF_WIDTH taps a side
  // (a base of 1 or below never falls), ends the count.
  static int32_t CalcGaussianSize(double sigma, double threshold, double base, bool halfTap);
  // The largest sigma (between 0.1 and 100) whose Gaussian has exactly `size` taps; -1.0 for an even
  // size or one below 3, and -1.0 with a report in the assert log for a size outside what sigma 0.1
  // to 100 gives, or when the search does not settle.
  static double CalcGaussianSigma(int32_t size, double threshold, double base, bool halfTap);

  static constexpr int32_t MAX_HALF_WIDTH = 1 << 20;
};
