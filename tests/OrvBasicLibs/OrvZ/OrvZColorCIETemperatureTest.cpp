// Colour temperature and tint against the Planckian locus, and the daylight locus.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class OrvZColorCIETemperatureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(OrvZBase::InitLibrary(), 0); }
};

struct ForwardCase {
  double kelvin;
  double tint;
  double x;
  double y;
};

TEST_F(OrvZColorCIETemperatureTest, TemperatureAndTintToChromaticity) {
  const ForwardCase cases[] = {
      {6500, 0, 0.313546, 0.323641},
      {5000, 0, 0.345117, 0.351637},
      {5000, 0.01, 0.347111, 0.373867},
  };
  for (const ForwardCase& c : cases) {
    double xy[2] = {0, 0};
    ASSERT_EQ(OrvZColorCIE::TemperatureToXY(xy, c.kelvin, c.tint), 0) << c.kelvin;
    EXPECT_NEAR(xy[0], c.x, 2e-6) << c.kelvin << " " << c.tint;
    EXPECT_NEAR(xy[1], c.y, 2e-6) << c.kelvin << " " << c.tint;
  }
}

struct InverseCase {
  double x;
  double y;
  double kelvin;
  double tint;
};

TEST_F(OrvZColorCIETemperatureTest, ChromaticityOfStandardIlluminantsToTemperatureAndTint) {
  double a[2];
  ASSERT_EQ(OrvZColorCIE::GetIlluminantXY(a, OrvZColorCIE::ILLUMINANT_A), 0);
  const InverseCase cases[] = {
      {0.3127, 0.3290, 6505.6, 0.00321},
      {0.345703, 0.358538, 5001.2, 0.00320},
      {a[0], a[1], 2854.9, -0.00002},
  };
  for (const InverseCase& c : cases) {
    const double xy[2] = {c.x, c.y};
    double kelvin = 0;
    double tint = 1;
    ASSERT_EQ(OrvZColorCIE::XYToTemperature(&kelvin, xy, &tint), 0);
    EXPECT_NEAR(kelvin, c.kelvin, 0.05) << c.x;
    EXPECT_NEAR(tint, c.tint, 5e-6) << c.x;
    // Without a kelvin output the tint alone is written.
    double tintOnly = 1;
    ASSERT_EQ(OrvZColorCIE::XYToTemperature(nullptr, xy, &tintOnly), 0);
    EXPECT_EQ(tintOnly, tint);
  }
}

TEST_F(OrvZColorCIETemperatureTest, MiredRangeEndsUseTheEndIntersections) {
  // At a row's own mired the isotemperature line is that row's line, so a tint moves the point
  // along the direction (du/dv = 0.012722 at 640 mired, -4.09562 at 0 mired).
  const double rows[][4] = {{640, 0.349746, 0.360483, 0.012722}, {0, 0.180046, 0.263577, -4.09562}};
  for (const auto& row : rows) {
    double on[2];
    double off[2];
    ASSERT_EQ(OrvZColorCIE::MiredToUV60(on, row[0], 0), 0);
    EXPECT_NEAR(on[0], row[1], 1e-12);
    EXPECT_NEAR(on[1], row[2], 1e-12);
    ASSERT_EQ(OrvZColorCIE::MiredToUV60(off, row[0], 0.01), 0);
    EXPECT_NEAR(std::hypot(off[0] - on[0], off[1] - on[1]), 0.01, 1e-12);
    EXPECT_GT(off[1], on[1]);
    EXPECT_NEAR((off[0] - on[0]) / (off[1] - on[1]), row[3], 1e-9);
  }
  double uv[2] = {7, 7};
  EXPECT_EQ(OrvZColorCIE::MiredToUV60(uv, 645, 0), -1);
  EXPECT_EQ(OrvZColorCIE::MiredToUV60(uv, -0.5, 0), -1);
  EXPECT_EQ(uv[0], 7);
}

TEST_F(OrvZColorCIETemperatureTest, TemperatureBelowTheTableFailsAndItsEndGivesTheLastRow) {
  double xy[2] = {7, 7};
  EXPECT_EQ(OrvZColorCIE::TemperatureToXY(xy, 1500, 0), -1);
  EXPECT_EQ(xy[0], 7);
  EXPECT_EQ(OrvZColorCIE::TemperatureToXY(xy, 0, 0), -1);
  double uv[2];
  ASSERT_EQ(OrvZColorCIE::TemperatureToUV60(uv, 1562.5, 0), 0);
  EXPECT_NEAR(uv[0], 0.349746, 1e-12);
  EXPECT_NEAR(uv[1], 0.360483, 1e-12);
}

TEST_F(OrvZColorCIETemperatureTest, RoundTripsOverTheRange) {
  // Tolerance 1e-6 relative in kelvin and 1e-9 in tint: the inverse reads the same segments the
  // forward direction interpolated, so only rounding separates them.
  for (double kelvin = 1600; kelvin <= 25000; kelvin *= 1.05) {
    for (double tint : {-0.02, -0.005, 0.0, 0.005, 0.02}) {
      double xy[2];
      ASSERT_EQ(OrvZColorCIE::TemperatureToXY(xy, kelvin, tint), 0) << kelvin;
      double k = 0;
      double t = 0;
      ASSERT_EQ(OrvZColorCIE::XYToTemperature(&k, xy, &t), 0) << kelvin << " " << tint;
      EXPECT_NEAR(k, kelvin, kelvin * 1e-6) << tint;
      EXPECT_NEAR(t, tint, 1e-9) << kelvin;
    }
  }
}

TEST_F(OrvZColorCIETemperatureTest, PointsOutsideTheTableFail) {
  double mired = 7;
  double tint = 7;
  const double deepRed[2] = {0.6, 0.38};  // far beyond 640 mired
  EXPECT_EQ(OrvZColorCIE::XYToMired(&mired, deepRed, &tint), -1);
  EXPECT_EQ(mired, 7);
  EXPECT_EQ(tint, 7);
}

TEST_F(OrvZColorCIETemperatureTest, DaylightFormulaSwitchesAt7000K) {
  double xy[2];
  ASSERT_EQ(OrvZColorCIE::DaylightToXY(xy, 7000), 0);
  EXPECT_NEAR(xy[0], 0.305357, 1e-6);
  const double a = 1e3 / 7000;
  EXPECT_DOUBLE_EQ(xy[0], 0.23704 + 0.24748 * a + 1.9018 * a * a - 2.0064 * a * a * a);
  EXPECT_DOUBLE_EQ(xy[1], -3 * xy[0] * xy[0] + 2.87 * xy[0] - 0.275);
  ASSERT_EQ(OrvZColorCIE::DaylightToXY(xy, 6999.99), 0);
  const double b = 1e3 / 6999.99;
  EXPECT_DOUBLE_EQ(xy[0], 0.244063 + 0.09911 * b + 2.9678 * b * b - 4.607 * b * b * b);
  double untouched[2] = {7, 7};
  EXPECT_EQ(OrvZColorCIE::DaylightToXY(untouched, 2999), -1);
  EXPECT_EQ(OrvZColorCIE::DaylightToXY(untouched, 25000.1), -1);
  EXPECT_EQ(untouched[0], 7);
  EXPECT_EQ(OrvZColorCIE::DaylightToXY(xy, 3000 * (1 - 5e-11)), 0);
  EXPECT_EQ(OrvZColorCIE::DaylightToXY(xy, 25000), 0);
}

TEST_F(OrvZColorCIETemperatureTest, DaylightTint) {
  double tint = 7;
  ASSERT_EQ(OrvZColorCIE::GetDaylightTint(&tint, 2999), 0);
  EXPECT_EQ(tint, 0);
  tint = 7;
  EXPECT_EQ(OrvZColorCIE::GetDaylightTint(&tint, 25000.1), -1);
  EXPECT_EQ(tint, 7);
  ASSERT_EQ(OrvZColorCIE::GetDaylightTint(&tint, 6500), 0);
  EXPECT_NEAR(tint, 0.003265, 2e-6);
  ASSERT_EQ(OrvZColorCIE::GetDaylightTint(&tint, 3000), 0);
  EXPECT_NEAR(tint, 0.000899, 2e-6);
}

TEST_F(OrvZColorCIETemperatureTest, Mired) {
  double m = 7;
  EXPECT_EQ(OrvZColorCIE::TemperatureToMired(&m, 0), -1);
  EXPECT_EQ(OrvZColorCIE::TemperatureToMired(&m, -5), -1);
  EXPECT_EQ(m, 7);
  ASSERT_EQ(OrvZColorCIE::TemperatureToMired(&m, 4000), 0);
  EXPECT_EQ(m, 250);
}

TEST_F(OrvZColorCIETemperatureTest, BuildingTheLocusAgainChangesNothing) {
  double before[2];
  ASSERT_EQ(OrvZColorCIE::TemperatureToXY(before, 5000, 0.01), 0);
  EXPECT_EQ(OrvZColorCIE::InitPlanckianLocus(), 0);
  double after[2];
  ASSERT_EQ(OrvZColorCIE::TemperatureToXY(after, 5000, 0.01), 0);
  EXPECT_EQ(before[0], after[0]);
  EXPECT_EQ(before[1], after[1]);
}

}  // namespace
