#include "OrvBasicLibs/OrvZ/OrvZFilterCalc.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSigmaFunction = "OrvZFilterCalc::CalcGaussianSigma";

}  // namespace

int32_t OrvZFilterCalc::CalcGaussianSize(double sigma, double threshold, double base, bool halfTap) {
  int32_t k = 1;
  double sum = 1.0;
  for (; k < MAX_HALF_WIDTH; ++k) {
    const double x = halfTap ? k - 0.5 : static_cast<double>(k);
    const double w = std::pow(base, -(x * x) / (2.0 * sigma * sigma));
    // A weight that underflowed (or a sigma of 0) would never meet a threshold of 0.
    if (!(w > 0.0)) break;
    if (threshold >= 0.0) {
      if (sum * threshold > w) break;
      sum += 2.0 * w;
    } else if (-threshold > w) {
      break;
    }
  }
  return 2 * k - 1;
}

double OrvZFilterCalc::CalcGaussianSigma(int32_t size, double threshold, double base, bool halfTap) {
  if (size % 2 == 0 || size < 3) return -1.0;
  int32_t low = CalcGaussianSize(0.1, threshold, base, halfTap);
  int32_t high = CalcGaussianSize(100.0, threshold, base, halfTap);
  if (size < low || size > high) {
    char message[256];
    std::snprintf(message, sizeof(message),
                  "OrvZFilterCalc::CalcGaussianSigma() : 与えられたフィルタサイズ=%d "
                  "が範囲外です。[%d,%d]でなければなりません。",
                  static_cast<int>(size), static_cast<int>(low), static_cast<int>(high));
    OrvZDebug::Assert(0, __FILE__, __LINE__, message, true, 0, nullptr, kSigmaFunction);
    return -1.0;
  }
  double lo = 0.1;
  double hi = 100.0;
  for (int32_t iteration = 0; iteration < 32; ++iteration) {
    if (lo == hi || std::fabs(hi - lo) <= std::fabs(hi * 1e-10)) break;
    const double mid = (lo + hi) / 2.0;
    const int32_t taps = CalcGaussianSize(mid, threshold, base, halfTap);
    if (taps > size) {
      hi = mid;
      high = taps;
    } else {
      lo = mid;
      low = taps;
    }
  }
  if (low == size) return high == size ? (lo + hi) / 2.0 : lo;
  if (high == size) return hi;
  OrvZDebug::Assert(0, __FILE__, __LINE__, "OrvZFilterCalc::CalcGaussianSigma() : 収束計算に失敗しました。", true, 0,
                    nullptr, kSigmaFunction);
  return -1.0;
}
