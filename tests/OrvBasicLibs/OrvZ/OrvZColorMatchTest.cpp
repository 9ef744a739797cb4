#include "OrvBasicLibs/OrvZ/OrvZColorMatch.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(OrvZColorMatchTest, IdentityFormatsAsThreeBarredLines) {
  const OrvZString text = FormatMatrix3x3(kIdentity, nullptr);
  EXPECT_STREQ(text.GetString(),
               "|    1.000    0.000    0.000 |\n"
               "|    0.000    1.000    0.000 |\n"
               "|    0.000    0.000    1.000 |\n");
}

TEST(OrvZColorMatchTest, EachPrintedLineIsOneColumn) {
  const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_STREQ(FormatMatrix3x3(m, nullptr).GetString(),
               "|    1.000    4.000    7.000 |\n"
               "|    2.000    5.000    8.000 |\n"
               "|    3.000    6.000    9.000 |\n");
  EXPECT_STREQ(FormatMatrix3x3(m, "%g,%g,%g;%g,%g,%g;%g,%g,%g").GetString(), "1,4,7;2,5,8;3,6,9");
}

// Three matrices filled with 1, 2 and 3 at the corners of a line.
struct Placed {
  double matrices[27];
  double points[6] = {0, 0, 3, 4, 10, 0};
  Placed() {
    for (int i = 0; i < 27; ++i) matrices[i] = 1 + i / 9 + 0.01 * (i % 9);
  }
};

TEST(OrvZColorMatchTest, AtAMatrixPointTheMatrixItself) {
  Placed p;
  double out[9];
  const double at[2] = {3, 4};
  ASSERT_EQ(InterpolateMatrix3x3(out, at, p.matrices, p.points, 3), 0);
  EXPECT_EQ(std::memcmp(out, p.matrices + 9, sizeof out), 0);
}

TEST(OrvZColorMatchTest, InverseSquaredDistanceWeights) {
  // Distances 1 and 2: weights 1 and 1/4, so the result is (4 a + b) / 5.
  double matrices[18];
  for (int k = 0; k < 9; ++k) {
    matrices[k] = 10.0 + k;
    matrices[9 + k] = -5.0 * k;
  }
  const double points[4] = {1, 0, 0, -2};
  const double at[2] = {0, 0};
  double out[9];
  ASSERT_EQ(InterpolateMatrix3x3(out, at, matrices, points, 2), 0);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(out[k], (4 * matrices[k] + matrices[9 + k]) / 5, 1e-12) << k;
}

TEST(OrvZColorMatchTest, CountsAndShortMemory) {
  Placed p;
  double out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  const double at[2] = {100, 100};
  EXPECT_EQ(InterpolateMatrix3x3(out, at, p.matrices, p.points, 0), -1);
  EXPECT_EQ(out[0], 7);
  ASSERT_EQ(InterpolateMatrix3x3(out, at, p.matrices, p.points, 1), 0);  // one matrix: no weights needed
  EXPECT_EQ(std::memcmp(out, p.matrices, sizeof out), 0);
  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(InterpolateMatrix3x3(out, at, p.matrices, p.points, 3), static_cast<int16_t>(0xFFFF));
}

TEST(OrvZColorMatchTest, SaturationMatrix) {
  double m[9];
  ASSERT_EQ(MakeSaturationMatrix(m, 0.5), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], i % 4 == 0 ? 2.0 / 3 : 1.0 / 6, 1e-15) << i;
  ASSERT_EQ(MakeSaturationMatrix(m, 1.0), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], kIdentity[i]);
  double zero[9];
  MakeSaturationMatrix(zero, 0.0);
  MakeSaturationMatrix(m, -1.0);
  EXPECT_EQ(std::memcmp(m, zero, sizeof m), 0);
  EXPECT_NEAR(zero[0], 1.0 / 3, 1e-15);
  MakeSaturationMatrix(m, 2.0);  // more saturation: negative off-diagonal, rows still sum to 1
  EXPECT_LT(m[1], 0);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(m[3 * r] + m[3 * r + 1] + m[3 * r + 2], 1.0, 1e-15);
}

}  // namespace
