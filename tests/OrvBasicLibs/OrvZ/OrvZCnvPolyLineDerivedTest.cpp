#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using orvz_test::Curve;
using orvz_test::ExpectPoints;

TEST(OrvZCnvPolyLineDerivedTest, Scaled) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetScaled(Curve({{0, 0}, {1, 1}}), -1.0, 1.0), 0);
  ExpectPoints(curve, {{-1, 1}, {0, 0}}, 0.0);
  ASSERT_EQ(curve.SetScaled(Curve({{0, 0}, {0.5, 0.25}, {1, 1}}), 255.0, 2.0), 0);
  ExpectPoints(curve, {{0, 0}, {127.5, 0.5}, {255, 2}}, 0.0);
}

TEST(OrvZCnvPolyLineDerivedTest, OddsScaled) {
  const OrvZCnvPolyLine source = Curve({{0, 0.2}, {0.5, 0.5}, {1, 1}});
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetOddsScaled(source, 1.0), 0);
  ExpectPoints(curve, {{0, 0.2}, {0.5, 0.5}, {1, 1}}, 1e-15);
  ASSERT_EQ(curve.SetOddsScaled(source, 4.0), 0);
  ExpectPoints(curve, {{0, 1.0 / 17.0}, {0.5, 0.2}, {1, 1}}, 1e-15);
}

TEST(OrvZCnvPolyLineDerivedTest, InverseSortsAndEmptiesOnOnePoint) {
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetInverse(Curve({{0, 1}, {0.5, 0.25}, {1, 0}})), 0);
  ExpectPoints(curve, {{0, 1}, {0.25, 0.5}, {1, 0}}, 0.0);
  OrvZCnvPolyLine single;
  const _ORVZVECTOR2 one = {0.5, 0.5};
  ASSERT_EQ(single.SetPointsInternal(&one, 1, false), 0);
  ASSERT_EQ(curve.SetInverse(single), 0);
  EXPECT_EQ(curve.PointCount, 0);
  // Inverting a curve into itself.
  OrvZCnvPolyLine self = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  ASSERT_EQ(self.SetInverse(self), 0);
  ExpectPoints(self, {{0, 0}, {0.25, 0.5}, {1, 1}}, 0.0);
}

TEST(OrvZCnvPolyLineDerivedTest, Simplify) {
  OrvZCnvPolyLine four = Curve({{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {1, 1}});
  ASSERT_EQ(four.Simplify(0.1), 0);
  EXPECT_EQ(four.PointCount, 4);
  OrvZCnvPolyLine collinear = Curve({{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}});
  ASSERT_EQ(collinear.Simplify(0.0), 0);
  EXPECT_EQ(collinear.PointCount, 5);
  ASSERT_EQ(collinear.Simplify(0.01), 0);
  EXPECT_EQ(collinear.PointCount, 5);
  // A long straight run in the middle shrinks; the first two and last two points stay.
  std::vector<_ORVZVECTOR2> points;
  for (int32_t i = 0; i <= 20; ++i) points.push_back({i / 20.0, i / 20.0});
  OrvZCnvPolyLine line;
  ASSERT_EQ(line.SetPoints(points.data(), 21, false), 0);
  ASSERT_EQ(line.Simplify(1e-6), 0);
  ExpectPoints(line, {{0, 0}, {0.05, 0.05}, {0.9, 0.9}, {0.95, 0.95}, {1, 1}}, 1e-15);
  // A bend is kept.
  std::vector<_ORVZVECTOR2> bent;
  for (int32_t i = 0; i <= 20; ++i) bent.push_back({i / 20.0, i <= 10 ? 0.0 : (i - 10) / 10.0});
  OrvZCnvPolyLine knee;
  ASSERT_EQ(knee.SetPoints(bent.data(), 21, false), 0);
  ASSERT_EQ(knee.Simplify(1e-6), 0);
  for (double x = 0.0; x <= 1.0; x += 0.01) {
    EXPECT_NEAR(knee.GetLinear(x, false), x <= 0.5 ? 0.0 : (x - 0.5) * 2.0, 1e-12) << x;
  }
  EXPECT_LT(knee.PointCount, 21);
}

TEST(OrvZCnvPolyLineDerivedTest, Smooth) {
  OrvZCnvPolyLine curve = Curve({{0, 0}, {1, 1}});
  ASSERT_EQ(curve.Smooth(0.1, 3.0, 0.001), 0);
  ExpectPoints(curve, {{0, 0}, {1, 1}}, 0.0);
  ASSERT_EQ(curve.Smooth(0.1, 0.05, 0.001), 0);
  ASSERT_GE(curve.PointCount, 2);
  EXPECT_DOUBLE_EQ(curve.Points[0].x, -0.1);
  // The mean of a straight line is the line.
  for (double x = -0.1; x <= 1.1; x += 0.05) EXPECT_NEAR(curve.GetLinear(x, false), x, 1e-12) << x;
}

}  // namespace
