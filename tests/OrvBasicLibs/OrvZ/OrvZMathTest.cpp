#include "OrvBasicLibs/OrvZ/OrvZMath.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineHS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(OrvZMathTest, InverseErf) {
  double value = -1.0;
  int32_t terms = 0;
  ASSERT_EQ(OrvZMath::InverseErf(&value, 0.0, &terms), 0);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(terms, 1);
  ASSERT_EQ(OrvZMath::InverseErf(&value, 0.5, &terms), 0);
  EXPECT_NEAR(value, 0.4769362762044699, 1e-10);
  EXPECT_GT(terms, 1);
  for (double x : {-0.9, -0.3, 0.1, 0.7, 0.95}) {
    ASSERT_EQ(OrvZMath::InverseErf(&value, x, nullptr), 0);
    EXPECT_NEAR(std::erf(value), x, 1e-9) << x;
  }
  for (double x : {1.0, -1.0, 2.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(OrvZMath::InverseErf(&value, x, &terms), OrvZMath::STATUS_DOMAIN) << x;
  }
  EXPECT_EQ(static_cast<uint16_t>(OrvZMath::STATUS_DOMAIN), 0xD8E9);
}

TEST(OrvZMathTest, NormalFromQuantilesAndDensity) {
  double mean = 9.0, sigma = 9.0;
  ASSERT_EQ(OrvZMath::NormalFromQuantiles(&mean, &sigma, 1.0, 0.8413447, -1.0, 0.1586553), 0);
  EXPECT_NEAR(mean, 0.0, 1e-6);
  EXPECT_NEAR(sigma, 1.0, 1e-6);
  EXPECT_EQ(OrvZMath::NormalFromQuantiles(&mean, &sigma, 1.0, 0.7, -1.0, 0.7), OrvZMath::STATUS_DOMAIN);
  EXPECT_EQ(OrvZMath::NormalFromQuantiles(&mean, &sigma, 1.0, 1.0, -1.0, 0.5), OrvZMath::STATUS_DOMAIN);
  EXPECT_NEAR(OrvZMath::NormalDensity(0.0, 0.0, 1.0), 0.3989422804014327, 1e-15);
  EXPECT_NEAR(OrvZMath::NormalDensity(3.0, 1.0, 2.0), std::exp(-0.5) / (2.5066282746310002 * 2.0), 1e-15);
}

TEST(OrvZMathTest, FastPow) {
  const double tabled = OrvZMath::FastPow(0.25, 0.5);
  EXPECT_NEAR(tabled, 0.5, 1e-4);
  EXPECT_NE(tabled, 0.5);  // interpolated between table points
  EXPECT_EQ(OrvZMath::FastPow(2.0, 0.5), std::pow(2.0, 0.5));
  EXPECT_EQ(OrvZMath::FastPow(-0.5, 2.0), 0.25);
  EXPECT_EQ(OrvZMath::FastPow(0.123, 1.0), 0.123);
  EXPECT_EQ(OrvZMath::FastPow(7.0, 1.0 + 1e-12), 7.0);
  for (double e : {0.3, 0.45, 1.8, 2.4}) {
    for (double b = 0.0; b <= 1.0; b += 1.0 / 64) EXPECT_NEAR(OrvZMath::FastPow(b, e), std::pow(b, e), 2e-3) << e;
  }
}

// More exponents than tables, requested in turn and back: every answer comes from a table of its
// own exponent, whether it was found or rebuilt.
TEST(OrvZMathTest, EachExponentIsAnsweredFromItsOwnTable) {
  OrvZCnvPolyLineHS reference;
  const double base = 0.3;
  double exponents[9];
  for (int i = 0; i < 9; ++i) exponents[i] = 1.1 + i * 0.01;
  for (int i = 0; i < 9; ++i) {
    OrvZMath::MakeUpPowTable(reference, exponents[i]);
    EXPECT_EQ(OrvZMath::FastPow(base, exponents[i]), reference.GetLinear(base)) << i;
  }
  for (int i = 8; i >= 0; --i) {
    OrvZMath::MakeUpPowTable(reference, exponents[i]);
    EXPECT_EQ(OrvZMath::FastPow(base, exponents[i]), reference.GetLinear(base)) << i;
  }
}

TEST(OrvZMathTest, PowTableShape) {
  OrvZCnvPolyLineHS table;
  EXPECT_EQ(table.GetLinear(0.7), 0.7);
  OrvZMath::MakeUpPowTable(table, 2.0);
  ASSERT_EQ(table.GetCount(), OrvZMath::POW_TABLE_POINTS);
  EXPECT_EQ(table.GetPoints()[511].x, 1.0);
  EXPECT_NEAR(table.GetLinear(0.5), 0.25, 1e-5);
  EXPECT_NEAR(table.GetLinear(2.0), 1.0 + (2.0 - 1.0) * table.GetPoints()[510].slope, 1e-12);
  OrvZMath::MakeUpPowTable(table, 0.5);
  EXPECT_NEAR(table.GetPoints()[1].x, std::pow(1.0 / 511, 2.0), 1e-18);  // dense near 0
  EXPECT_NEAR(table.GetLinear(0.25), 0.5, 1e-5);
}

TEST(OrvZMathTest, EllipseHalfWidth) {
  double width = -1.0;
  ASSERT_TRUE(OrvZMath::EllipseHalfWidth(&width, 2.0, 1.0, 0.0));
  EXPECT_EQ(width, 2.0);
  ASSERT_TRUE(OrvZMath::EllipseHalfWidth(&width, 2.0, 1.0, -1.0));
  EXPECT_EQ(width, 0.0);
  EXPECT_FALSE(OrvZMath::EllipseHalfWidth(&width, 2.0, 1.0, 1.5));
  EXPECT_FALSE(OrvZMath::EllipseHalfWidth(&width, -2.0, 1.0, 0.0));
}

}  // namespace
