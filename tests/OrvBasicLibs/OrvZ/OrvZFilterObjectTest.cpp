// Integer filter kernels: the quantisation rule (exact power-of-two sums, remainder in the centre,
// smaller scales for kernels with negative taps), Gaussian sizing in both directions, Gaussians,
// least-squares inverses, outer products and compositions, and the kernel's contribution to a key.
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterCalc.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObject2D.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kE = 2.718281828459045;
constexpr double kThreshold = 0.005;

std::vector<int32_t> Taps(const OrvZFilterObject1D& k) {
  return std::vector<int32_t>(k.m_coef.m_pData, k.m_coef.m_pData + k.GetSize());
}

std::string AssertLog() {
  OrvZStringEx2 log;
  OrvZDebug::GetAssertLog(log, "\n");
  return log.GetString();
}

int64_t Sum(const std::vector<int32_t>& taps) {
  int64_t s = 0;
  for (int32_t t : taps) s += t;
  return s;
}

TEST(OrvZFilterObjectTest, GaussianOfSigmaOneHasFiveSymmetricTapsSummingToFullScale) {
  OrvZFilterObject1D k;
  ASSERT_EQ(k.MakeUpGaussian(1.0, -1, kThreshold, kE, false), 0);
  const std::vector<int32_t> taps = Taps(k);
  ASSERT_EQ(taps.size(), 5u);
  EXPECT_EQ(taps[0], taps[4]);
  EXPECT_EQ(taps[1], taps[3]);
  EXPECT_EQ(Sum(taps), 32768);
  EXPECT_EQ(k.m_lScale, 32768);
  EXPECT_EQ(k.m_lCentre, 2);
  // Against the double-precision Gaussian: each outer tap is its weight rounded at the chosen
  // multiplier, the centre takes the remainder, so no tap strays by more than a couple of units.
  double s = 0.0;
  for (int x = -2; x <= 2; ++x) s += std::exp(-x * x / 2.0);
  for (int x = -2; x <= 2; ++x) EXPECT_NEAR(taps[x + 2], 32768.0 * std::exp(-x * x / 2.0) / s, 3.0) << x;
}

TEST(OrvZFilterObjectTest, GaussianOfSigmaPointSevenHasTheKnownTaps) {
  OrvZFilterObject1D k;
  ASSERT_EQ(k.MakeUpGaussian(0.7, -1, kThreshold, kE, false), 0);
  EXPECT_EQ(Taps(k), (std::vector<int32_t>{315, 6731, 18676, 6731, 315}));
}

TEST(OrvZFilterObjectTest, TapCountsAndSigmasForSizes) {
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(0.1, kThreshold, kE, false), 1);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(100.0, kThreshold, kE, false), 161);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(1.0, kThreshold, kE, false), 5);
  const double five = OrvZFilterCalc::CalcGaussianSigma(5, kThreshold, kE, false);
  const double seven = OrvZFilterCalc::CalcGaussianSigma(7, kThreshold, kE, false);
  EXPECT_NEAR(five, 1.0141, 1e-4);
  EXPECT_NEAR(seven, 1.4054, 1e-4);
  // The largest sigma that still fits: a little more gives the next size.
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(five, kThreshold, kE, false), 5);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(five * 1.0001, kThreshold, kE, false), 7);
  // A kernel made from a size alone takes that size.
  OrvZFilterObject1D k;
  ASSERT_EQ(k.MakeUpGaussian(0.0, 7, kThreshold, kE, false), 0);
  EXPECT_EQ(k.GetSize(), 7);
}

TEST(OrvZFilterObjectTest, SigmaForEvenOrTinySizesFailsQuietlyAndOutOfRangeIsReported) {
  const std::string before = AssertLog();
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSigma(4, kThreshold, kE, false), -1.0);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSigma(1, kThreshold, kE, false), -1.0);
  EXPECT_EQ(AssertLog(), before);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSigma(163, kThreshold, kE, false), -1.0);
  const std::string after = AssertLog();
  EXPECT_NE(after.find("フィルタサイズ=163"), std::string::npos) << after;
  EXPECT_NE(after.find("[1,161]"), std::string::npos) << after;
  OrvZFilterObject1D k;
  EXPECT_EQ(k.MakeUpGaussian(0.0, 4, kThreshold, kE, false), static_cast<int16_t>(0xffff));
}

TEST(OrvZFilterObjectTest, SizingEndsForThresholdsThatNeverStopTheSum) {
  // A threshold of 0 would wait for a weight below 0, which underflow never gives.
  EXPECT_GT(OrvZFilterCalc::CalcGaussianSize(1.0, 0.0, kE, false), 5);
  EXPECT_EQ(OrvZFilterCalc::CalcGaussianSize(1.0, 0.0, 1.0, false), 2 * OrvZFilterCalc::MAX_HALF_WIDTH - 1);
}

TEST(OrvZFilterObjectTest, HalfTapGaussianAndEvenCounts) {
  OrvZFilterObject1D k;
  ASSERT_EQ(k.MakeUpGaussian(1.0, 4, kThreshold, kE, false), 0);
  const std::vector<int32_t> even = Taps(k);
  ASSERT_EQ(even.size(), 4u);
  EXPECT_EQ(k.m_lCentre, 2);
  // Taps at -2, -1, 0, 1: the first and the last differ, the second and the last match.
  EXPECT_EQ(even[1], even[3]);
  EXPECT_LT(even[0], even[1]);
  ASSERT_EQ(k.MakeUpGaussian(1.0, 5, kThreshold, kE, true), 0);
  const std::vector<int32_t> half = Taps(k);
  // Offsets -1.5, -0.5, 0, 0.5, 1.5.
  EXPECT_NEAR(half[1] / static_cast<double>(half[2]), std::exp(-0.125), 1e-3);
  EXPECT_NEAR(half[0] / static_cast<double>(half[2]), std::exp(-1.125), 1e-3);
}

TEST(OrvZFilterObjectTest, SetKernelCentresAndEmptying) {
  OrvZFilterObject1D k;
  const int32_t taps[] = {1, 2, 1};
  ASSERT_EQ(k.SetKernel(taps, 3, -1), 0);
  EXPECT_EQ(k.m_lCentre, 1);
  EXPECT_EQ(k.m_lScale, 4);
  EXPECT_EQ(k.SetKernel(taps, 2, 2), static_cast<int16_t>(0xffff));
  EXPECT_EQ(Taps(k), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(k.m_lScale, 4);
  EXPECT_EQ(k.m_lCentre, 1);
  ASSERT_EQ(k.SetKernel(taps, 0, -1), 0);
  EXPECT_EQ(k.GetSize(), 0);
  EXPECT_EQ(k.m_lScale, 0);
  EXPECT_EQ(k.m_lCentre, 0);
  ASSERT_EQ(k.SetKernel(nullptr, 4, -1), 0);
  EXPECT_EQ(Taps(k), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(k.m_lCentre, 2);
  // Weights with a centre outside the kernel fail before the remainder is placed.
  const double weights[] = {1.0, 2.0, 1.0};
  EXPECT_EQ(k.SetKernelFromDoubles(weights, 3, 3), static_cast<int16_t>(0xffff));
  EXPECT_EQ(k.GetSize(), 4);
}

TEST(OrvZFilterObjectTest, NegativeTapsGetTheScaleThatKeepsTheAbsoluteSumNearFullScale) {
  // Weights -a, 1 + 2a, -a sum to 1; at scale 32768 their absolute sum is (1 + 4a) * 32768.
  struct Case {
    double absolute;
    int16_t status;
    int32_t scale;
  };
  const Case cases[] = {{1.0, 0, 32768}, {1.5, 0, 16384}, {3.0, 0, 8192}, {7.0, 0, 4096},
                        {100.0, 0, 256}, {128.0, 0, 256}, {129.0, -1, 0}};
  for (const Case& c : cases) {
    const double a = (c.absolute - 1.0) / 4.0;
    const double weights[] = {-a, 1.0 + 2.0 * a, -a};
    int32_t out[3] = {};
    EXPECT_EQ(OrvZFilterObjectBasicFunctions::QuantizeKernel(out, weights, 3, 1), c.status) << c.absolute;
    if (c.status == 0) {
      EXPECT_EQ(static_cast<int64_t>(out[0]) + out[1] + out[2], c.scale) << c.absolute;
    }
    OrvZFilterObject1D k;
    ASSERT_EQ(k.SetKernel(nullptr, 2, 0), 0);
    EXPECT_EQ(k.SetKernelFromDoubles(weights, 3, 1), c.status == 0 ? 0 : static_cast<int16_t>(0xffff));
    EXPECT_EQ(k.GetSize(), c.status == 0 ? 3 : 2) << "a failed quantisation keeps the kernel";
  }
}

TEST(OrvZFilterObjectTest, InverseOfABlurUndoesIt) {
  OrvZFilterObject1D blur;
  ASSERT_EQ(blur.MakeUpGaussian(0.7, -1, kThreshold, kE, false), 0);
  OrvZFilterObject1D inverse;
  ASSERT_EQ(inverse.MakeUpInverse(blur, -1, 0.01), 0);
  const std::vector<int32_t> inv = Taps(inverse);
  ASSERT_EQ(inv.size() % 2, 1u);
  EXPECT_EQ(inverse.m_lCentre, static_cast<int32_t>(inv.size() / 2));
  EXPECT_GT(Sum(inv), 0);
  // Blur followed by the inverse is close to a unit impulse.
  const std::vector<int32_t> b = Taps(blur);
  const int32_t n = static_cast<int32_t>(inv.size() + b.size() - 1);
  const int32_t centre = inverse.m_lCentre + blur.m_lCentre;
  for (int32_t i = 0; i < n; ++i) {
    double v = 0.0;
    for (size_t j = 0; j < inv.size(); ++j) {
      const int32_t k = i - static_cast<int32_t>(j);
      if (k >= 0 && k < static_cast<int32_t>(b.size())) v += inv[j] / double(inverse.m_lScale) * b[k] / 32768.0;
    }
    EXPECT_NEAR(v, i == centre ? 1.0 : 0.0, 0.05) << i;
  }
  // A fixed width and a too-short or even source.
  ASSERT_EQ(inverse.MakeUpInverse(blur, 2, 0.01), 0);
  EXPECT_EQ(inverse.GetSize(), 9);
  const int32_t two[] = {1, 1};
  OrvZFilterObject1D even;
  ASSERT_EQ(even.SetKernel(two, 2, 0), 0);
  EXPECT_EQ(inverse.MakeUpInverse(even, -1, 0.01), static_cast<int16_t>(0xffff));
  // The inverse may be built into its own source.
  ASSERT_EQ(blur.MakeUpInverse(blur, -1, 0.01), 0);
  EXPECT_EQ(Taps(blur), inv);
}

TEST(OrvZFilterObjectTest, SquaredDistanceLinesKernelsUpAtTheirCentres) {
  OrvZFilterObject1D a;
  OrvZFilterObject1D b;
  const int32_t ta[] = {1, 2, 1};
  const int32_t tb[] = {1};
  ASSERT_EQ(a.SetKernel(ta, 3, 1), 0);
  ASSERT_EQ(b.SetKernel(tb, 1, 0), 0);
  // (0.25)^2 + (0.5 - 1)^2 + (0.25)^2
  EXPECT_DOUBLE_EQ(OrvZFilterObjectBasicFunctions::CalcSquaredDistance(a, b), 0.375);
  EXPECT_DOUBLE_EQ(OrvZFilterObjectBasicFunctions::CalcSquaredDistance(b, a), 0.375);
  EXPECT_DOUBLE_EQ(OrvZFilterObjectBasicFunctions::CalcSquaredDistance(a, a), 0.0);
}

TEST(OrvZFilterObjectTest, ProductConvolutionAndTwoDimensionalGaussian) {
  OrvZFilterObject1D h;
  OrvZFilterObject1D v;
  const int32_t th[] = {1, 2, 1};
  const int32_t tv[] = {1, 3};
  ASSERT_EQ(h.SetKernel(th, 3, 1), 0);
  ASSERT_EQ(v.SetKernel(tv, 2, 1), 0);
  OrvZFilterObject2D p;
  ASSERT_EQ(p.MakeUpProduct(h, v), 0);
  EXPECT_EQ(p.m_lWidth, 3);
  EXPECT_EQ(p.m_lHeight, 2);
  EXPECT_EQ(p.m_lCentreX, 1);
  EXPECT_EQ(p.m_lCentreY, 1);
  EXPECT_EQ(p.m_lScale, 32768);
  // Weights 1 2 1 / 3 6 3 over 16.
  EXPECT_EQ(p.Tap(0, 0), 2048);
  EXPECT_EQ(p.Tap(1, 1), 12288);
  EXPECT_EQ(p.Tap(2, 1), 6144);

  OrvZFilterObject2D unit;
  const int32_t one[] = {5};
  ASSERT_EQ(unit.SetKernel(one, 1, 1, -1, -1), 0);
  OrvZFilterObject2D c;
  ASSERT_EQ(c.MakeUpConvolution(p, unit), 0);
  EXPECT_EQ(c.m_lWidth, 3);
  EXPECT_EQ(c.m_lHeight, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(c.Tap(x, y), p.Tap(x, y));
  ASSERT_EQ(c.MakeUpConvolution(p, p), 0);
  EXPECT_EQ(c.m_lWidth, 5);
  EXPECT_EQ(c.m_lHeight, 3);
  EXPECT_EQ(c.m_lCentreX, 2);
  EXPECT_EQ(c.m_lCentreY, 2);
  EXPECT_EQ(c.m_lScale, 32768);
  OrvZFilterObject2D empty;
  EXPECT_EQ(c.MakeUpConvolution(p, empty), static_cast<int16_t>(0xffff));

  OrvZFilterObject2D g;
  ASSERT_EQ(g.MakeUpGaussian(1.0, -1, kThreshold, kE, false), 0);
  EXPECT_EQ(g.m_lWidth, 5);
  EXPECT_EQ(g.m_lScale, 32768);
  EXPECT_EQ(g.Tap(0, 0), g.Tap(4, 4));
  EXPECT_EQ(g.Tap(1, 0), g.Tap(0, 1));
  EXPECT_EQ(g.SetKernel(nullptr, 2, 2, 2, 0), static_cast<int16_t>(0xffff));
  EXPECT_EQ(g.m_lWidth, 5);
}

TEST(OrvZFilterObjectTest, KernelContributesScaleCentreAndTapsToAKey) {
  OrvZFilterObject1D k;
  ASSERT_EQ(k.MakeUpGaussian(1.0, -1, kThreshold, kE, false), 0);
  OrvZCacheManKey added;
  added.AddFilterObject1D(k);
  OrvZCacheManKey manual;
  manual.Add(32768);
  manual.Add(2);
  for (int32_t t : Taps(k)) manual.Add(static_cast<uint32_t>(t));
  EXPECT_EQ(added, manual);

  const int32_t single[] = {7};
  const int32_t zero[] = {1, -1};
  const int32_t negative[] = {1, -2};
  OrvZFilterObject1D none;
  for (const auto& [taps, count] : {std::pair{single, 1}, std::pair{zero, 2}, std::pair{negative, 2}}) {
    ASSERT_EQ(none.SetKernel(taps, count, 0), 0);
    OrvZCacheManKey key;
    key.AddFilterObject1D(none);
    EXPECT_EQ(key, OrvZCacheManKey()) << count;
  }
  OrvZFilterObject1D emptyKernel;
  OrvZCacheManKey key;
  key.AddFilterObject1D(emptyKernel);
  EXPECT_EQ(key, OrvZCacheManKey());
}

}  // namespace
