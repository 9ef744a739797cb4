// The water-depth shift of a chromaticity and the decomposition of a white into temperature, tint,
// water depth and factor.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class OrvZColorCIEWaterDepthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(OrvZBase::InitLibrary(), 0); }
};

constexpr double kD65[2] = {0.3127, 0.3290};

TEST_F(OrvZColorCIEWaterDepthTest, NoWaterIsTheIdentity) {
  for (double gf : {-2.0, 0.0, 1.0, 3.5}) {
    double out[2];
    ASSERT_EQ(OrvZColorCIE::ApplyWaterDepth(out, kD65, 0.0, gf), 0);
    EXPECT_NEAR(out[0], kD65[0], 1e-15) << gf;
    EXPECT_NEAR(out[1], kD65[1], 1e-15) << gf;
  }
}

TEST_F(OrvZColorCIEWaterDepthTest, ShiftInUV) {
  double before[2], out[2], after[2];
  OrvZColorCIE::xyToUV60(before, kD65);
  ASSERT_EQ(OrvZColorCIE::ApplyWaterDepth(out, kD65, 1000.0, 1.0), 0);
  OrvZColorCIE::xyToUV60(after, out);
  EXPECT_NEAR(after[0] - before[0], -0.065705, 1e-6);
  EXPECT_NEAR(after[1], before[1], 1e-15);  // GF 1: only u moves
  ASSERT_EQ(OrvZColorCIE::ApplyWaterDepth(out, kD65, 1000.0, 0.0), 0);
  OrvZColorCIE::xyToUV60(after, out);
  EXPECT_NEAR(after[1] - before[1], -0.015626, 1e-12);
}

TEST_F(OrvZColorCIEWaterDepthTest, FailuresLeaveOutputs) {
  const double bad[2] = {1.5, 0.0};  // -2x + 12y + 3 = 0
  double out[2] = {9, 9};
  EXPECT_EQ(OrvZColorCIE::ApplyWaterDepth(out, bad, 100.0, 0.5), -1);
  double wd = 9, gf = 9, k = 9, t = 9;
  EXPECT_EQ(OrvZColorCIE::XYToTemperatureWD(&wd, &gf, &k, &t, bad, 30), -1);
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(wd + gf + k + t, 36);
}

TEST_F(OrvZColorCIEWaterDepthTest, D65OnTheFirstStep) {
  double wd = -1, gf = -1, kelvin = 0, tint = 0;
  ASSERT_EQ(OrvZColorCIE::XYToTemperatureWD(&wd, &gf, &kelvin, &tint, kD65, 30), 0);
  EXPECT_NEAR(kelvin, 6505.6, 0.1);
  EXPECT_NEAR(tint, 0.00321, 0.00001);
  EXPECT_EQ(wd, 0.0);
  EXPECT_EQ(gf, 0.0);
  // Absent outputs are allowed.
  EXPECT_EQ(OrvZColorCIE::XYToTemperatureWD(nullptr, nullptr, nullptr, &tint, kD65, 30), 0);
}

// Samples off the near-locus range go through the search; what it finds shifts back onto the sample,
// and its temperature and tint lie on the grid of the step sizes for 30 steps (10 mired, tint
// offsets of 0.004 and 0.002 from the daylight locus).
TEST_F(OrvZColorCIEWaterDepthTest, SearchFindsAConsistentDecomposition) {
  struct Case {
    double kelvin, tint;
  };
  for (const Case& c : {Case{12000.0, 0.0}, Case{5000.0, 0.02}}) {
    double sample[2];
    ASSERT_EQ(OrvZColorCIE::TemperatureToXY(sample, c.kelvin, c.tint), 0);
    double wd = 0, gf = 0, kelvin = 0, tint = 0;
    ASSERT_EQ(OrvZColorCIE::XYToTemperatureWD(&wd, &gf, &kelvin, &tint, sample, 30), 0) << c.kelvin;
    EXPECT_GT(wd, 0.0) << c.kelvin;
    EXPECT_LE(wd, 3000.0);
    EXPECT_GE(gf, -2.0);
    EXPECT_LE(gf, 2.0);
    double base[2], back[2];
    ASSERT_EQ(OrvZColorCIE::TemperatureToXY(base, kelvin, tint), 0);
    ASSERT_EQ(OrvZColorCIE::ApplyWaterDepth(back, base, wd, gf), 0);
    EXPECT_NEAR(back[0], sample[0], 1e-9) << c.kelvin;
    EXPECT_NEAR(back[1], sample[1], 1e-9) << c.kelvin;
    const double miredSteps = (1e6 / 6500.0 - 1e6 / kelvin) / 10.0;
    EXPECT_NEAR(miredSteps, std::round(miredSteps), 1e-6) << c.kelvin;
    double daylight = 0;
    ASSERT_EQ(OrvZColorCIE::GetDaylightTint(&daylight, kelvin), 0);
    const double tintSteps = (tint - daylight) / 0.002;
    EXPECT_NEAR(tintSteps, std::round(tintSteps), 1e-6) << c.kelvin;
    // With a single step the search gives up.
    EXPECT_EQ(OrvZColorCIE::XYToTemperatureWD(&wd, &gf, &kelvin, &tint, sample, 1), -1) << c.kelvin;
  }
}

}  // namespace
