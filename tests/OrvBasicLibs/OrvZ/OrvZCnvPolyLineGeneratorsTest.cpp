#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using orvz_test::ExpectPoints;

TEST(OrvZCnvPolyLineGeneratorsTest, Contrast) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpContrastCurve(5, 2.0, 0.5, 1.0), 0);
  ExpectPoints(curve, {{0, 0}, {0.25, 0.125}, {0.5, 0.5}, {0.75, 0.875}, {1, 1}}, 1e-15);
  ASSERT_EQ(curve.MakeUpContrastCurve(5, 2.0, 0.5, 255.0), 0);
  ExpectPoints(curve, {{0, 0}, {63.75, 31.875}, {127.5, 127.5}, {191.25, 223.125}, {255, 255}}, 1e-12);
  EXPECT_EQ(curve.MakeUpContrastCurve(3, 2.0, 0.5, 1.0), -1);
  EXPECT_EQ(curve.PointCount, 5);
}

TEST(OrvZCnvPolyLineGeneratorsTest, GammaWithToe) {
  OrvZCnvPolyLine curve;
  EXPECT_EQ(curve.MakeUpGammaCurve(15, 1 / 2.2, 4.5, 1.0), -1);
  ASSERT_EQ(curve.MakeUpGammaCurve(16, 1 / 2.2, 4.5, 1.0), 0);
  ASSERT_EQ(curve.PointCount, 16);
  EXPECT_NEAR(curve.Points[1].x, 1 / 15.0 / 4.5, 1e-15);  // the toe wins near black
  EXPECT_NEAR(curve.Points[1].y, 1 / 15.0, 1e-15);
  EXPECT_NEAR(curve.Points[15].x, 1.0, 1e-12);
  EXPECT_NEAR(curve.Points[15].y, 1.0, 1e-12);
  // For W > 1 the curve with toe b is the inverse of the one for 1/W.
  OrvZCnvPolyLine power;
  ASSERT_EQ(power.MakeUpGammaCurve(16, 2.2, 4.5, 1.0), 0);
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_NEAR(power.Points[i].x, curve.Points[i].y, 1e-12);
    EXPECT_NEAR(power.Points[i].y, curve.Points[i].x, 1e-12);
  }
  // Without toe, W >= 1 samples the input axis.
  ASSERT_EQ(power.MakeUpGammaCurve(16, 2.0, 0.0, 2.0), 0);
  EXPECT_NEAR(power.Points[5].x, 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(power.Points[5].y, 2.0 / 9.0, 1e-5);  // from the power tables
}

TEST(OrvZCnvPolyLineGeneratorsTest, TransferCurves) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpSRGBGamma(16, 1.0), 0);
  EXPECT_NEAR(curve.Points[1].x, 1 / 15.0, 1e-15);
  EXPECT_NEAR(curve.Points[1].y, 0.286361, 1e-6);
  EXPECT_NEAR(curve.Points[15].y, 1.0, 1e-12);
  ASSERT_EQ(curve.MakeUpRec709Gamma(16, 1.0), 0);
  EXPECT_NEAR(curve.Points[1].y, 0.225905, 1e-6);
  ASSERT_EQ(curve.MakeUpLstarCurve(16, 1.0), 0);
  EXPECT_NEAR(curve.Points[1].y, 0.310357, 1e-6);
  // L* scales only its input.
  ASSERT_EQ(curve.MakeUpLstarCurve(16, 2.0), 0);
  EXPECT_NEAR(curve.Points[15].x, 2.0, 1e-15);
  EXPECT_NEAR(curve.Points[15].y, (116.0 * std::cbrt(2.0) - 16.0) / 100.0, 1e-12);
  EXPECT_EQ(curve.MakeUpSRGBGamma(15, 1.0), -1);
}

TEST(OrvZCnvPolyLineGeneratorsTest, NonlinearKnee) {
  OrvZCnvPolyLine curve;
  double e = 0.0;
  double knee = 0.0;
  ASSERT_EQ(curve.MakeUpNonlinearCurve(1024, 2.0, &e, &knee, 1.0), 0);
  EXPECT_NEAR(e, 1.2292558824, 1e-10);
  EXPECT_NEAR(knee, 0.5 / 1.2292558824, 1e-10);
  EXPECT_NEAR(knee, 0.40675, 1e-5);
  EXPECT_NEAR(curve.Points[1023].x, 2.0, 1e-9);
  EXPECT_NEAR(curve.Points[1023].y, 1.0, 1e-12);
  // Unchanged below the knee; the curve is continuous and rising above it.
  EXPECT_NEAR(curve.GetLinear(0.3, false), 0.3, 1e-12);
  for (double x = knee; x < 2.0; x += 0.01) {
    EXPECT_LE(curve.GetLinear(x, false), curve.GetLinear(x + 0.01, false)) << x;
  }
  ASSERT_EQ(curve.MakeUpNonlinearCurve(0, 1.0, nullptr, nullptr, 255.0), 0);
  ExpectPoints(curve, {{0, 0}, {1, 1}}, 0.0);
  const OrvZCnvPolyLine before(curve);
  EXPECT_EQ(curve.MakeUpNonlinearCurve(8, 2.0, nullptr, &knee, 1.0), 1);
  EXPECT_EQ(curve.MakeUpNonlinearCurve(8, 2.0, nullptr, nullptr, 1.0), -1);
  EXPECT_TRUE(curve.IsEqual(before));
}

TEST(OrvZCnvPolyLineGeneratorsTest, SlopeAndSpline) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetSlope(0.5), 0);
  ExpectPoints(curve, {{0, 0}, {1, 0.5}}, 0.0);
  EXPECT_EQ(curve.GetLinear(2.0, false), 1.0);
  const double xs[] = {0.0, 0.5, 1.0};
  const double ys[] = {0.0, 0.25, 1.0};
  ASSERT_EQ(curve.MakeUpFromSpline(3, xs, ys, 3, 1.0), 0);
  ExpectPoints(curve, {{0, 0}, {0.5, 0.25}, {1, 1}}, 1e-12);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(curve.ContentKey));
  const double shortXs[] = {0.0, 0.4, 0.8};
  EXPECT_EQ(curve.MakeUpFromSpline(3, shortXs, ys, 3, 1.0), -1);
}

TEST(OrvZCnvPolyLineGeneratorsTest, DefaultSizeCurvesAreSimplified) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpGammaCurve(0, 1 / 2.2, 0.0, 1.0), 0);
  EXPECT_LT(curve.PointCount, 1024);
  EXPECT_GT(curve.PointCount, 4);
  for (double x = 0.0; x <= 1.0; x += 0.01) EXPECT_NEAR(curve.GetLinear(x, false), std::pow(x, 1 / 2.2), 2e-3) << x;
}

TEST(OrvZCnvPolyLineGeneratorsTest, CompositeCurves) {
  OrvZCnvPolyLine contrast;
  ASSERT_EQ(contrast.MakeUpContrastCurve(64, 1.5, 0.461, 1.0), 0);
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpContrastGammaCurve(64, 1.0, 1.5, 0.461, 0.0, 1.0), 0);
  EXPECT_TRUE(curve.IsEqual(contrast));
  EXPECT_TRUE(curve.ContentKey == contrast.ContentKey);
  ASSERT_EQ(curve.MakeUpContrastGammaCurve(64, 1.0 + 1e-12, 1.5, 0.461, 0.0, 1.0), 0);
  EXPECT_TRUE(curve.IsEqual(contrast));
  EXPECT_EQ(curve.MakeUpContrastGammaCurve(3, 2.2, 1.5, 0.461, 0.0, 1.0), -1);
  EXPECT_EQ(curve.MakeUpContrastGammaCurve(8, 2.2, 1.5, 0.461, 0.0, 1.0), -1);
  EXPECT_EQ(curve.MakeUpContrastGammaCurve(8, 1.0, 1.5, 0.461, 0.0, 1.0), 0);
  // contrast(gamma(x)) evaluated as one curve.
  OrvZCnvPolyLine power;
  ASSERT_EQ(power.MakeUpGammaCurve(64, 1 / 2.2, 0.0, 1.0), 0);
  ASSERT_EQ(curve.MakeUpContrastGammaCurve(64, 2.2, 1.5, 0.461, 0.0, 1.0), 0);
  for (double x = 0.0; x <= 1.0; x += 0.01) {
    EXPECT_NEAR(curve.GetLinear(x, false), contrast.GetLinear(power.GetLinear(x, false), false), 1e-12) << x;
  }
}

TEST(OrvZCnvPolyLineGeneratorsTest, SRGBCompositeAndItsInverse) {
  OrvZCnvPolyLine forward, inverse;
  ASSERT_EQ(forward.MakeUpContrastGammaSRGBCurve(1.15, 1.5, 0.461), 0);
  ASSERT_EQ(inverse.MakeUpInverseContrastGammaSRGBCurve(1.15, 1.5, 0.461), 0);
  const OrvZCnvPolyLine identity = inverse.Compose(forward);
  for (double x = 0.0; x <= 1.0; x += 0.01) EXPECT_NEAR(identity.GetLinear(x, false), x, 1e-9) << x;
  OrvZCnvPolyLine g22a, g22b;
  ASSERT_EQ(g22a.MakeUpContrastGamma22Curve(1.15, 1.5, 0.461), 0);
  ASSERT_EQ(g22b.MakeUpContrastGamma22Curve(1.15, 1.5, 0.461), 0);
  EXPECT_TRUE(g22a.IsEqual(g22b));
  EXPECT_TRUE(g22a.ContentKey == g22b.ContentKey);
}

TEST(OrvZCnvPolyLineGeneratorsTest, Remap) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetSlope(1.0), 0);
  const double g = 1.5, p = 0.461, gamma = 2.2;
  ASSERT_EQ(curve.MakeUpContrastGammaRemap(g, p, gamma, 1.5, 0.461, 2.2), 0);
  EXPECT_EQ(curve.PointCount, 0);
  const double p2 = 0.4;
  ASSERT_EQ(curve.MakeUpContrastGammaRemap(g, p, gamma, 1.5, p2, 2.2), 0);
  ASSERT_GT(curve.PointCount, 2);
  EXPECT_NEAR(curve.GetLinear(0.0, false), 0.0, 1e-9);
  EXPECT_NEAR(curve.GetLinear(1.0, false), 1.0, 1e-9);
  // It maps what the second description gives onto what the first gives.
  OrvZCnvPolyLine a, b;
  ASSERT_EQ(a.MakeUpContrastGammaCurve(0, gamma, g, p, 0.0, 1.0), 0);
  ASSERT_EQ(b.MakeUpContrastGammaCurve(0, gamma, 1.5, p2, 0.0, 1.0), 0);
  for (double x = 0.05; x <= 1.0; x += 0.05) {
    EXPECT_NEAR(curve.GetLinear(b.GetLinear(x, false), false), a.GetLinear(x, false), 1e-9) << x;
  }
}

}  // namespace
