#include "OrvBasicLibs/OrvZ/OrvZLineSegment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What the wide-line drawing fills before measuring.
OrvZLineSegment Segment(double x0, double y0, double x1, double y1, int32_t endMode) {
  OrvZLineSegment s{};
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  s.endMode = endMode;
  if (x0 != x1) {
    s.slope = (y0 - y1) / (x0 - x1);
    s.intercept = y0 - s.slope * x0;
  }
  return s;
}

struct DistanceCase {
  const char* name;
  double x0, y0, x1, y1;
  int32_t endMode;
  double px, py;
  double distance, nearestX, nearestY, overshoot;
};

class OrvZLineSegmentDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(OrvZLineSegmentDistanceTest, DistanceNearestPointAndOvershoot) {
  const DistanceCase& c = GetParam();
  OrvZLineSegment s = Segment(c.x0, c.y0, c.x1, c.y1, c.endMode);
  _ORVZVECTOR2 nearest{-99, -99};
  double overshoot = -99;
  // Twice: the second call runs on the filled caches and must answer the same.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_NEAR(s.GetDistance(c.px, c.py, &nearest, &overshoot), c.distance, 1e-9) << pass;
    EXPECT_NEAR(nearest.x, c.nearestX, 1e-9) << pass;
    EXPECT_NEAR(nearest.y, c.nearestY, 1e-9) << pass;
    EXPECT_NEAR(overshoot, c.overshoot, 1e-9) << pass;
  }
  EXPECT_NEAR(s.GetDistance(c.px, c.py, nullptr, nullptr), c.distance, 1e-9);
}

const double kR2 = std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvZLineSegmentDistanceTest,
    ::testing::Values(DistanceCase{"AboveTheMiddle", 0, 0, 10, 0, 0, 5, 5, 5, 5, 0, 0},
                      DistanceCase{"BeyondTheEnd", 0, 0, 10, 0, 0, 13, 4, 5, 10, 0, 3},
                      DistanceCase{"BeyondTheStart", 0, 0, 10, 0, 0, -3, 4, 5, 0, 0, 3},
                      DistanceCase{"ReversedSegmentBeyondItsStart", 10, 0, 0, 0, 0, 13, 4, 5, 10, 0, 3},
                      DistanceCase{"OnAnEnd", 0, 0, 10, 0, 0, 10, 2, 2, 10, 0, 0},
                      DistanceCase{"InfiniteLineIgnoresTheEnds", 0, 0, 10, 0, 2, 13, 4, 4, 13, 0, 0},
                      DistanceCase{"Vertical", 3, 0, 3, 10, 0, 7, 4, 4, 3, 4, 0},
                      DistanceCase{"VerticalBeyondTheEnd", 3, 0, 3, 10, 0, 3, 12, 2, 3, 10, 2},
                      DistanceCase{"Diagonal", 0, 0, 10, 10, 0, 0, 2, kR2, 1, 1, 0},
                      DistanceCase{"DiagonalBeyondTheEnd", 0, 0, 10, 10, 0, 12, 12, 2 * kR2, 10, 10, 2 * kR2},
                      DistanceCase{"ZeroLength", 2, 2, 2, 2, 0, 5, 6, 5, 2, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrvZLineSegmentTest, OtherEndModesMeasureNothing) {
  OrvZLineSegment s = Segment(0, 0, 10, 0, 1);
  _ORVZVECTOR2 nearest{-1, -1};
  double overshoot = -1;
  EXPECT_EQ(s.GetDistance(5, 5, &nearest, &overshoot), 2147483647.0);
  EXPECT_EQ(nearest.x, -1);
  EXPECT_EQ(overshoot, -1);
}

}  // namespace
