#include "OrvBasicLibs/OrvZ/OrvZColorMatrix.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Column sums 1, so normalisation to grey keeps it.
constexpr double kKnown[9] = {1.30, -0.20, 0.05, -0.25, 1.35, -0.15, -0.05, -0.15, 1.10};

void Render(const double* m, const double* source, double* target) {
  for (int j = 0; j < 3; ++j) target[j] = source[0] * m[j] + source[1] * m[3 + j] + source[2] * m[6 + j];
}

// Patches whose targets are the sources through `m` (a mid-range, chart-like set of colours).
void FillPatches(OrvZColorMatrix& fit, const double* m, int count) {
  ASSERT_NE(fit.Colors.Create(count), nullptr);
  for (int p = 0; p < count; ++p) {
    _ORVZCOLORMATRIX_COLORS& c = fit.Colors.m_pData[p];
    c.Source[0] = 40 + (p * 37) % 150;
    c.Source[1] = 30 + (p * 53) % 160;
    c.Source[2] = 50 + (p * 71) % 140;
    Render(m, c.Source, c.Target);
    c.Weight = 1.0;
  }
}

TEST(OrvZColorMatrixTest, ThreePatchesGiveTheExactMatrix) {
  OrvZColorMatrix fit;
  FillPatches(fit, kKnown, 3);
  ASSERT_EQ(fit.Solve(nullptr, nullptr), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(fit.Result[i], kKnown[i], 1e-12) << i;
  EXPECT_NEAR(fit.ResultError, 0.0, 1e-20);
  EXPECT_EQ(fit.BestGeneration, 0);
}

TEST(OrvZColorMatrixTest, GreysOnlyOrTooFewPatchesFail) {
  OrvZColorMatrix fit;
  fit.Result[4] = 42.0;
  ASSERT_NE(fit.Colors.Create(5), nullptr);
  for (int p = 0; p < 5; ++p) {
    _ORVZCOLORMATRIX_COLORS& c = fit.Colors.m_pData[p];
    c.Source[0] = c.Source[1] = c.Source[2] = 20.0 * (p + 1);
    c.Target[0] = c.Target[1] = c.Target[2] = 21.0 * (p + 1);
    c.Weight = 1.0;
  }
  EXPECT_EQ(fit.Solve(nullptr, nullptr), static_cast<int16_t>(0xffff));
  EXPECT_EQ(fit.Result[4], 42.0);
  double out[9];
  EXPECT_EQ(fit.GetResultMatrix(out, nullptr, nullptr, nullptr, nullptr, nullptr), static_cast<int16_t>(0xffff));
  EXPECT_FALSE(fit.Solved);

  OrvZColorMatrix two;
  FillPatches(two, kKnown, 2);
  EXPECT_EQ(two.Solve(nullptr, nullptr), static_cast<int16_t>(0xffff));
}

// A 24-patch chart rendered through a known matrix, with one wild patch of weight 0 that spoils
// every triple it takes part in: the search has to find the clean matrix among 2024 candidates.
TEST(OrvZColorMatrixTest, RecoversARenderedChart) {
  for (int32_t method = 0; method <= 9; ++method) {
    OrvZColorMatrix fit;
    FillPatches(fit, kKnown, 24);
    fit.Colors.m_pData[5].Target[0] += 60;
    fit.Colors.m_pData[5].Weight = 0.0;
    fit.MaxGenerations = 50;
    fit.SetEstimateMethod(method, nullptr);
    double out[9], error = -1;
    ASSERT_EQ(fit.GetResultMatrix(out, &error, nullptr, nullptr, nullptr, nullptr), 0) << method;
    EXPECT_TRUE(fit.Solved);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], kKnown[i], 1e-3) << method << " " << i;
    EXPECT_NEAR(error, 0.0, 1e-6) << method;
  }
}

TEST(OrvZColorMatrixTest, RunsAreRepeatableAndKeepGrey) {
  OrvZColorMatrix fit;
  FillPatches(fit, kKnown, 10);
  // Disturb the targets so that no triple is exact and the search has work to do.
  for (int p = 0; p < 10; ++p) fit.Colors.m_pData[p].Target[p % 3] += (p % 2 ? 3.0 : -2.0);
  fit.MaxGenerations = 300;
  ASSERT_EQ(fit.Solve(nullptr, nullptr), 0);
  double first[9];
  std::memcpy(first, fit.Result, sizeof first);
  const double firstError = fit.ResultError;
  std::unique_ptr<OrvZColorMatrix> clone(fit.Clone());
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(fit.Solve(nullptr, nullptr), 0);
  ASSERT_EQ(clone->Solve(nullptr, nullptr), 0);
  EXPECT_EQ(std::memcmp(first, fit.Result, sizeof first), 0);
  EXPECT_EQ(std::memcmp(first, clone->Result, sizeof first), 0);
  EXPECT_EQ(firstError, fit.ResultError);
  // NormalizeMode 3: (1, 1, 1) maps onto (1, 1, 1).
  const double grey[3] = {1, 1, 1};
  double mapped[3];
  Render(fit.Result, grey, mapped);
  for (double v : mapped) EXPECT_NEAR(v, 1.0, 1e-12);
  // The search improved on the best exact triple.
  OrvZColorMatrix once;
  once.Copy(fit);
  once.MaxGenerations = 0;
  ASSERT_EQ(once.Solve(nullptr, nullptr), 0);
  EXPECT_LT(fit.ResultError, once.ResultError);
}

// A time limit of 0 seconds is reached at once: the search stops after the first selection, as
// with no generations at all, however large the generation limit.
TEST(OrvZColorMatrixTest, TimeLimitStopsTheSearch) {
  OrvZColorMatrix timed, none;
  FillPatches(timed, kKnown, 8);
  for (int p = 0; p < 8; ++p) timed.Colors.m_pData[p].Target[p % 3] += 4.0;
  none.Copy(timed);
  timed.TimeLimit = 0;
  timed.MaxGenerations = 1000000000;
  none.MaxGenerations = 0;
  ASSERT_EQ(timed.Solve(nullptr, nullptr), 0);
  ASSERT_EQ(none.Solve(nullptr, nullptr), 0);
  EXPECT_EQ(std::memcmp(timed.Result, none.Result, sizeof timed.Result), 0);
  EXPECT_EQ(timed.BestGeneration, 0);
}

TEST(OrvZColorMatrixTest, UnknownMeasureKeepsTheFirstTriple) {
  OrvZColorMatrix fit;
  FillPatches(fit, kKnown, 6);
  for (int p = 0; p < 6; ++p) fit.Colors.m_pData[p].Target[1] += 5.0 * p;
  fit.SetEstimateMethod(10, nullptr);
  fit.MaxGenerations = 20;
  ASSERT_EQ(fit.Solve(nullptr, nullptr), 0);
  _ORVZCOLORMATRIX_CELL first;
  ASSERT_EQ(fit.SolveTriple(&first, &fit.Colors.m_pData[0], &fit.Colors.m_pData[1], &fit.Colors.m_pData[2]), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fit.Result[i], first.Matrix[i]) << i;
  EXPECT_EQ(fit.ResultError, 0.0);
}

TEST(OrvZColorMatrixTest, Measures) {
  struct Case {
    int32_t method;
    double s[3], t[3];
    double expected;
  };
  const double blackEnergy = (1.0 / 3 - 0.5) * (1.0 / 3 - 0.5) + (1.0 / 3 - 0.25) * (1.0 / 3 - 0.25);
  const Case cases[] = {
      {0, {10, 20, 30}, {12, 20, 27}, (5 / 90.5) * (5 / 90.5)},
      {0, {0, 0, 0}, {0, 0, 0}, 0.0},
      {1, {0, 0, 255}, {0, 255, 0}, 3060.0 * 3060.0},  // red against green: a third of the circle
      {1, {0, 0, 255}, {255, 0, 255}, (255 + 7650 / 6.0) * (255 + 7650 / 6.0)},  // across hue 0
      {2, {0, 0, 0}, {1, 1, 2}, blackEnergy},
      {3, {5, 6, 7}, {5, 6, 7}, 0.0},
      {12, {1, 2, 3}, {9, 9, 9}, 0.0},
      {-1, {1, 2, 3}, {9, 9, 9}, 0.0},
  };
  for (const Case& c : cases) {
    OrvZColorMatrix fit;
    fit.SetEstimateMethod(c.method, nullptr);
    EXPECT_NEAR(fit.CalcError(c.s, c.t, nullptr, nullptr), c.expected, 1e-9 * (1 + c.expected)) << c.method;
  }
}

TEST(OrvZColorMatrixTest, LightnessChromaHueSplitsTheDistance) {
  // With all weights 1 the LCH forms add up to the plain distance.
  const double white[3] = {0.95047, 1.0, 1.08883};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double s[3] = {0.2, 0.3, 0.1}, t[3] = {0.25, 0.2, 0.3};
  const double ones[3] = {1, 1, 1};
  OrvZColorMatrix plain, split;
  plain.SetEstimateMethod(OrvZColorMatrix::METHOD_CIE_LUV, ones);
  split.SetEstimateMethod(OrvZColorMatrix::METHOD_CIE_LUV_LCH, ones);
  EXPECT_NEAR(plain.CalcError(s, t, white, identity), split.CalcError(s, t, white, identity), 1e-9);
}

TEST(OrvZColorMatrixTest, SettingsClearSolvedOnlyWhenChanged) {
  OrvZColorMatrix fit;
  const double ones[3] = {1, 1, 1};
  fit.SetEstimateMethod(4, ones);
  fit.Solved = true;
  fit.SetEstimateMethod(4, nullptr);  // null weights are (1, 1, 1)
  EXPECT_TRUE(fit.Solved);
  const double nearly[3] = {1, 1 + 1e-12, 1};  // equal within the relative 1e-10
  fit.SetEstimateMethod(4, nearly);
  EXPECT_TRUE(fit.Solved);
  EXPECT_EQ(fit.Weights[1], 1.0);
  const double other[3] = {1, 0.5, 1};
  fit.SetEstimateMethod(4, other);
  EXPECT_FALSE(fit.Solved);
  fit.Solved = true;
  fit.SetEstimateMethod(5, other);
  EXPECT_FALSE(fit.Solved);
}

TEST(OrvZColorMatrixTest, NormalizeModes) {
  const double m[9] = {1, 2, 1, 1, 2, 2, 2, 4, 1};  // column sums 4, 8, 4
  OrvZColorMatrix fit;
  double out[9];
  struct Case {
    int32_t mode;
    double scale[3];
  };
  const Case cases[] = {
      {3, {0.25, 0.125, 0.25}}, {2, {3.0 / 16, 3.0 / 16, 3.0 / 16}}, {1, {4.0 / 3, 2.0 / 3, 4.0 / 3}}, {0, {1, 1, 1}}};
  for (const Case& c : cases) {
    fit.NormalizeMode = c.mode;
    ASSERT_EQ(fit.Normalize(out, m), 0);
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(out[i], m[i] * c.scale[i % 3]) << c.mode << " " << i;
  }
  const double negative[9] = {1, -2, 1, 1, 0, 2, 2, 1, 1};  // column 1 sums to -1
  fit.NormalizeMode = 3;
  out[0] = 99;
  EXPECT_EQ(fit.Normalize(out, negative), -1);
  EXPECT_EQ(out[0], 99);
  fit.NormalizeMode = 0;
  EXPECT_EQ(fit.Normalize(out, negative), 0);
}

TEST(OrvZColorMatrixTest, ResultInAWorkingSpace) {
  OrvZColorMatrix fit;
  FillPatches(fit, kKnown, 3);
  const double reference[9] = {0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505};
  const double singular[6] = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
  double out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(fit.GetResultMatrix(out, nullptr, nullptr, reference, singular, nullptr), -10101);
  EXPECT_EQ(out[0], 7);
  // Result composed with the conversion from XYZ (primaries (1, 0), (0, 1), (0, 0), white D65) into
  // sRGB, output components reversed.
  double out2[9];
  ASSERT_EQ(fit.GetResultMatrix(out2, nullptr, nullptr, reference, nullptr, nullptr), 0);
  const double xyzPrimaries[6] = {1, 0, 0, 1, 0, 0};
  double d65[2], srgb[6], p[9];
  OrvZColorCIE::GetIlluminantXY(d65, OrvZColorCIE::ILLUMINANT_D65);
  OrvZColorCIE::GetSRGBPrimaries(srgb, nullptr);
  ASSERT_EQ(OrvZColorCIE::MakeConvertMatrix(p, xyzPrimaries, d65, srgb, d65), 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double f = 0;
      for (int k = 0; k < 3; ++k) f += fit.Result[3 * i + k] * p[3 * k + j];
      EXPECT_NEAR(out2[3 * i + 2 - j], f, 1e-12) << i << j;
    }
  // A given white point XYZ of D65 gives the same answer as the default.
  const double d65XYZ[3] = {d65[0] / d65[1], 1.0, (1 - d65[0] - d65[1]) / d65[1]};
  double withWhite[9];
  fit.Solved = true;
  ASSERT_EQ(fit.GetResultMatrix(withWhite, nullptr, d65XYZ, reference, nullptr, nullptr), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(withWhite[i], out2[i], 1e-12) << i;
}

}  // namespace
