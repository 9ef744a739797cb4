#include "OrvBasicLibs/OrvZ/OrvZFilterObjectBasicFunctions.h"

#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// floor(x + 0.5) saturated to the 32-bit range; a value that is not a number (weights summing to
// 0 give an infinite multiplier) becomes 0 rather than an undefined conversion.
int32_t RoundTap(double x) {
  const double r = std::floor(x + 0.5);
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int64_t RoundAll(int32_t* out, const double* weights, int32_t count, double multiplier) {
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    out[i] = RoundTap(multiplier * weights[i]);
    total += out[i];
  }
  return total;
}

}  // namespace

void OrvZFilterObjectBasicFunctions::QuantizeKernelToSum(int32_t* out, const double* weights, int32_t count,
                                                         int32_t centre, int32_t target) {
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) sum += weights[i];
  double m = static_cast<double>(target) / sum;
  double lo = 0.8 * m;
  double hi = 1.2 * m;
  int64_t bestError = std::numeric_limits<int32_t>::max();
  double best = m;
  for (int32_t iteration = 0; iteration < 32; ++iteration) {
    const int64_t total = RoundAll(out, weights, count, m);
    const int64_t error = total > target ? total - target : target - total;
    if (error < bestError) {
      bestError = error;
      best = m;
      if (error == 0) break;
    }
    if (total > target && m < hi) {
      hi = m;
      m = (lo + m) / 2.0;
    } else if (total < target && m > lo) {
      lo = m;
      m = (hi + m) / 2.0;
    }
  }
  const int64_t total = RoundAll(out, weights, count, best);
  if (total != target) {
    const int64_t fixed = static_cast<int64_t>(out[centre]) + (target - total);
    out[centre] = static_cast<int32_t>(
        std::clamp<int64_t>(fixed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
}

int16_t OrvZFilterObjectBasicFunctions::QuantizeKernel(int32_t* out, const double* weights, int32_t count,
                                                       int32_t centre) {
  QuantizeKernelToSum(out, weights, count, centre, FULL_SCALE);
  int64_t absolute = 0;
  for (int32_t i = 0; i < count; ++i) absolute += out[i] < 0 ? -static_cast<int64_t>(out[i]) : out[i];
  if (absolute <= FULL_SCALE) return 0;
  int32_t target = FULL_SCALE;
  int64_t bound = FULL_SCALE;
  while (bound < absolute) {
    if (target / 2 < MIN_SCALE) return -1;
    target /= 2;
    bound *= 2;
  }
  QuantizeKernelToSum(out, weights, count, centre, target);
  return 0;
}

double OrvZFilterObjectBasicFunctions::CalcSquaredDistance(const OrvZFilterObject1D& a, const OrvZFilterObject1D& b) {
  const int32_t na = a.GetSize();
  const int32_t nb = b.GetSize();
  const int32_t ca = a.m_lCentre;
  const int32_t cb = b.m_lCentre;
  const double sa = static_cast<double>(a.m_lScale);
  const double sb = static_cast<double>(b.m_lScale);
  const int32_t first = std::min(ca - cb, 0);
  const int32_t last = std::max(na - 1, nb + ca - cb - 1);
  double sum = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    const int32_t j = i + cb - ca;
    const double wa = i >= 0 && i < na ? a.m_coef.m_pData[i] / sa : 0.0;
    const double wb = j >= 0 && j < nb ? b.m_coef.m_pData[j] / sb : 0.0;
    sum += (wa - wb) * (wa - wb);
  }
  return sum;
}
