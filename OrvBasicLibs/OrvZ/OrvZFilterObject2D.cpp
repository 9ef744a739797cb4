#include "OrvBasicLibs/OrvZ/OrvZFilterObject2D.h"

#include "OrvBasicLibs/OrvZ/OrvZFilterCalc.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xffff);

// width x height when both are positive and the product is a tap count the buffer can hold, else 0.
int32_t TapCount(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  const int64_t n = static_cast<int64_t>(width) * height;
  return n <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(n) : 0;
}

}  // namespace

int16_t OrvZFilterObject2D::SetKernel(const int32_t* taps, int32_t width, int32_t height, int32_t centreX,
                                      int32_t centreY) {
  if (centreX >= width || centreY >= height) return kFailed;
  if (width <= 0 || height <= 0) {
    m_coef.DeleteFunc();
    m_lScale = 0;
    m_lCentreX = 0;
    m_lCentreY = 0;
    m_lWidth = 0;
    m_lHeight = 0;
    return 0;
  }
  const int32_t n = TapCount(width, height);
  if (n == 0 || m_coef.Create(n) == nullptr) return kFailed;
  m_coef.m_lUsedCount = -1;
  int64_t sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    m_coef.m_pData[i] = taps != nullptr ? taps[i] : 0;
    sum += m_coef.m_pData[i];
  }
  m_lScale = static_cast<int32_t>(sum);
  m_lCentreX = centreX < 0 ? width / 2 : centreX;
  m_lCentreY = centreY < 0 ? height / 2 : centreY;
  m_lWidth = width;
  m_lHeight = height;
  return 0;
}

int16_t OrvZFilterObject2D::SetKernelFromDoubles(const double* weights, int32_t width, int32_t height, int32_t centreX,
                                                 int32_t centreY) {
  if (weights == nullptr || width <= 0 || height <= 0) return SetKernel(nullptr, width, height, centreX, centreY);
  if (centreX < 0) centreX = width / 2;
  if (centreY < 0) centreY = height / 2;
  if (centreX >= width || centreY >= height) return kFailed;
  const int32_t n = TapCount(width, height);
  if (n == 0) return kFailed;
  std::vector<int32_t> taps(static_cast<size_t>(n));
  if (QuantizeKernel(taps.data(), weights, n, centreX + width * centreY) != 0) return kFailed;
  return SetKernel(taps.data(), width, height, centreX, centreY);
}

int16_t OrvZFilterObject2D::MakeUpGaussian(double sigma, int32_t count, double threshold, double base, bool halfTap) {
  if (sigma <= 0.0) sigma = OrvZFilterCalc::CalcGaussianSigma(count, threshold, base, false);
  if (count < 1) count = OrvZFilterCalc::CalcGaussianSize(sigma, threshold, base, halfTap);
  if (!(sigma > 0.0) || count <= 0 || TapCount(count, count) == 0) return kFailed;
  std::vector<double> offsets(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    double x = static_cast<double>(i - count / 2);
    if (halfTap && x != 0.0) x = std::fabs(x) - 0.5;
    offsets[static_cast<size_t>(i)] = x;
  }
  std::vector<double> weights(static_cast<size_t>(count) * static_cast<size_t>(count));
  for (int32_t y = 0; y < count; ++y) {
    for (int32_t x = 0; x < count; ++x) {
      const double dx = offsets[static_cast<size_t>(x)];
      const double dy = offsets[static_cast<size_t>(y)];
      weights[static_cast<size_t>(x) + static_cast<size_t>(count) * static_cast<size_t>(y)] =
          std::pow(base, -(dx * dx + dy * dy) / (2.0 * sigma * sigma));
    }
  }
  return SetKernelFromDoubles(weights.data(), count, count, count / 2, count / 2);
}

int16_t OrvZFilterObject2D::MakeUpProduct(const OrvZFilterObject1D& horizontal, const OrvZFilterObject1D& vertical) {
  const int32_t width = horizontal.GetSize();
  const int32_t height = vertical.GetSize();
  if (width < 1 || height < 1 || TapCount(width, height) == 0) return kFailed;
  std::vector<double> weights(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      weights[static_cast<size_t>(x) + static_cast<size_t>(width) * static_cast<size_t>(y)] =
          static_cast<double>(horizontal.m_coef.m_pData[x]) * vertical.m_coef.m_pData[y];
    }
  }
  return SetKernelFromDoubles(weights.data(), width, height, horizontal.m_lCentre, vertical.m_lCentre);
}

int16_t OrvZFilterObject2D::MakeUpConvolution(const OrvZFilterObject2D& first, const OrvZFilterObject2D& second) {
  const int32_t wa = first.m_lWidth;
  const int32_t ha = first.m_lHeight;
  const int32_t wb = second.m_lWidth;
  const int32_t hb = second.m_lHeight;
  if (wa < 1 || ha < 1 || wb < 1 || hb < 1) return kFailed;
  const int32_t width = wa + wb - 1;
  const int32_t height = ha + hb - 1;
  if (TapCount(width, height) == 0) return kFailed;
  std::vector<double> weights(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0);
  for (int32_t y1 = 0; y1 < ha; ++y1) {
    for (int32_t x1 = 0; x1 < wa; ++x1) {
      const double a = first.Tap(x1, y1);
      for (int32_t y2 = 0; y2 < hb; ++y2) {
        for (int32_t x2 = 0; x2 < wb; ++x2) {
          weights[static_cast<size_t>(x1 + x2) + static_cast<size_t>(width) * static_cast<size_t>(y1 + y2)] +=
              a * second.Tap(x2, y2);
        }
      }
    }
  }
  return SetKernelFromDoubles(weights.data(), width, height, first.m_lCentreX + second.m_lCentreX,
                              first.m_lCentreY + second.m_lCentreY);
}
