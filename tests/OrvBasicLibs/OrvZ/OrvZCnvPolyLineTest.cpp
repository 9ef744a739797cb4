#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

OrvZCnvPolyLine Curve(std::initializer_list<_ORVZVECTOR2> points, bool sort = false) {
  OrvZCnvPolyLine curve;
  const std::vector<_ORVZVECTOR2> list(points);
  EXPECT_EQ(curve.SetPoints(list.data(), static_cast<int32_t>(list.size()), sort), 0);
  return curve;
}

void ExpectPoints(const OrvZCnvPolyLine& curve, std::initializer_list<_ORVZVECTOR2> expected) {
  ASSERT_EQ(curve.PointCount, static_cast<int32_t>(expected.size()));
  int32_t i = 0;
  for (const _ORVZVECTOR2& p : expected) {
    EXPECT_DOUBLE_EQ(curve.Points[i].x, p.x) << "point " << i;
    EXPECT_DOUBLE_EQ(curve.Points[i].y, p.y) << "point " << i;
    ++i;
  }
}

TEST(OrvZCnvPolyLineTest, StoringPoints) {
  OrvZCnvPolyLine curve = Curve({{0, 0}, {1, 1}});
  const _ORVZVECTOR2 one = {0.5, 0.5};
  EXPECT_EQ(curve.SetPoints(&one, 1, false), -1);
  ExpectPoints(curve, {{0, 0}, {1, 1}});
  EXPECT_EQ(curve.SetPoints(nullptr, -1, false), -1);
  EXPECT_EQ(curve.SetPoints(nullptr, 0, false), 0);
  EXPECT_EQ(curve.PointCount, 0);
  EXPECT_EQ(curve.Points, nullptr);
  // The internal store takes one point.
  EXPECT_EQ(curve.SetPointsInternal(&one, 1, false), 0);
  ExpectPoints(curve, {{0.5, 0.5}});
}

TEST(OrvZCnvPolyLineTest, EndRunsAreSettled) {
  ExpectPoints(Curve({{0, 0.5}, {0, 0.2}, {0, 0.3}, {1, 1}}, true), {{0, 0.5}, {0, 0.2}, {0, 0.2}, {1, 1}});
  ExpectPoints(Curve({{0, 0}, {1, 0.9}, {1, 0.95}, {1, 0.7}}, true), {{0, 0}, {1, 0.95}, {1, 0.95}, {1, 0.7}});
}

TEST(OrvZCnvPolyLineTest, QuickSortAndExchangeSortAgree) {
  for (int32_t n : {15, 16, 40}) {
    std::vector<_ORVZVECTOR2> points;
    for (int32_t i = 0; i < n; ++i) {
      const double x = static_cast<double>((i * 7) % n) / n;  // a permutation of distinct x
      points.push_back({x, x * x});
    }
    OrvZCnvPolyLine curve;
    ASSERT_EQ(curve.SetPoints(points.data(), n, true), 0);
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_DOUBLE_EQ(curve.Points[i].x, static_cast<double>(i) / n) << n;
      EXPECT_DOUBLE_EQ(curve.Points[i].y, curve.Points[i].x * curve.Points[i].x) << n;
    }
  }
}

TEST(OrvZCnvPolyLineTest, LargeCurvesLiveOnTheHeapAndSmallOnesInside) {
  std::vector<_ORVZVECTOR2> points(100);
  for (int32_t i = 0; i < 100; ++i) points[i] = {i / 99.0, i / 99.0};
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetPoints(points.data(), 100, false), 0);
  EXPECT_NE(curve.Points, curve.InlinePoints);
  // Storing a part of its own points back.
  ASSERT_EQ(curve.SetPoints(curve.Points + 90, 10, false), 0);
  EXPECT_EQ(curve.Points, curve.InlinePoints);
  EXPECT_DOUBLE_EQ(curve.Points[0].x, 90 / 99.0);
}

struct LinearCase {
  const char* name;
  std::vector<_ORVZVECTOR2> points;
  double x;
  bool clamp;
  double y;
};

TEST(OrvZCnvPolyLineTest, LinearValues) {
  const std::vector<LinearCase> cases = {
      {"inside", {{0, 0}, {1, 1}}, 0.25, false, 0.25},
      {"extrapolated", {{0, 0}, {1, 1}}, 2.0, false, 2.0},
      {"clamped end", {{0, 0}, {1, 1}}, 2.0, true, 1.0},
      {"end value not clamped", {{0, -0.5}, {1, 2}}, -1.0, true, -0.5},
      {"inside clamp", {{0, -0.5}, {1, 2}}, 0.5, true, 0.75},
      {"clamped to 1", {{0, -0.5}, {1, 2}}, 0.9, true, 1.0},
      {"after the step", {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}, 0.5, false, 0.8},
      {"before the step", {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}, 0.49, false, 0.196},
      {"below the first segment", {{0, 0}, {0.5, 1}, {1, 1}}, -0.5, false, -1.0},
  };
  for (const LinearCase& c : cases) {
    OrvZCnvPolyLine curve;
    ASSERT_EQ(curve.SetPoints(c.points.data(), static_cast<int32_t>(c.points.size()), false), 0);
    EXPECT_NEAR(curve.GetLinear(c.x, c.clamp), c.y, 1e-12) << c.name;
  }
}

// Fewer than two points have no segment: the value passes through.
TEST(OrvZCnvPolyLineTest, LinearOnFewerThanTwoPointsReturnsX) {
  OrvZCnvPolyLine empty;
  EXPECT_EQ(empty.GetLinear(0.3, false), 0.3);
  EXPECT_EQ(empty.GetLinear(1.7, true), 1.7);
  OrvZCnvPolyLine single;
  const _ORVZVECTOR2 one = {0.5, 0.9};
  ASSERT_EQ(single.SetPointsInternal(&one, 1, false), 0);
  EXPECT_EQ(single.GetLinear(0.3, false), 0.3);
}

TEST(OrvZCnvPolyLineTest, TheSegmentHintNeverChangesAResult) {
  std::vector<_ORVZVECTOR2> points(100);
  for (int32_t i = 0; i < 100; ++i) points[i] = {i / 99.0, std::sqrt(i / 99.0)};
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetPoints(points.data(), 100, false), 0);
  const double xs[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.05, 0.999, 0.0, 1.0, -3.0, 4.0, 0.5};
  for (double x : xs) {
    const OrvZCnvPolyLine fresh(curve);
    EXPECT_EQ(curve.GetLinear(x, false), fresh.GetLinear(x, false)) << x;
  }
}

TEST(OrvZCnvPolyLineTest, SplineValues) {
  OrvZCnvPolyLine curve = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  EXPECT_EQ(curve.GetSpline(0.0, 0.01, false), 0.0);
  EXPECT_NEAR(curve.GetSpline(0.25, 0.01, false), 0.10320, 5e-6);
  EXPECT_NEAR(curve.GetSpline(0.5, 0.01, false), 0.25, 1e-12);
  EXPECT_NEAR(curve.GetSpline(0.75, 1.0, false), 0.52924, 5e-6);
  EXPECT_NEAR(curve.GetSpline(1.0, 0.01, false), 1.0, 1e-12);
  // End chords outside the points.
  EXPECT_NEAR(curve.GetSpline(-0.5, 0.01, false), -0.19471, 5e-6);
  EXPECT_NEAR(curve.GetSpline(1.5, 0.01, false), 2.05670, 5e-6);
  EXPECT_EQ(curve.GetSpline(-0.5, 0.01, true), 0.0);
  EXPECT_EQ(curve.GetSpline(1.5, 0.01, true), 1.0);
}

TEST(OrvZCnvPolyLineTest, SplineWithoutEnoughPoints) {
  OrvZCnvPolyLine empty;
  EXPECT_EQ(empty.GetSpline(0.3, 0.01, false), 0.3);
  OrvZCnvPolyLine two = Curve({{0, 0}, {1, 1}});
  EXPECT_EQ(two.GetSpline(0.25, 0.01, false), 0.0);
  // Points on one spot are left out: two distinct points remain.
  OrvZCnvPolyLine doubled = Curve({{0, 0}, {0, 0}, {1, 1}});
  EXPECT_EQ(doubled.GetSpline(0.25, 0.01, false), 0.0);
  EXPECT_FALSE(doubled.SplineBuilt);
}

TEST(OrvZCnvPolyLineTest, EqualityAndMonotony) {
  EXPECT_TRUE(OrvZCnvPolyLine().IsEqual(OrvZCnvPolyLine()));
  EXPECT_FALSE(Curve({{0, 0}, {1, 1}}).IsEqual(Curve({{0, 1e-30}, {1, 1}})));
  EXPECT_TRUE(Curve({{0, 0}, {1, 1}}).IsEqual(Curve({{0, 0}, {1, 1 + 1e-12}})));
  EXPECT_FALSE(Curve({{0, 0}, {1, 1}}).IsEqual(Curve({{0, 0}, {0.5, 0.5}, {1, 1}})));
  EXPECT_TRUE(OrvZCnvPolyLine().IsMonotone());
  EXPECT_FALSE(Curve({{0, 0}, {1, 1}, {2, 1}}).IsMonotone());
  EXPECT_TRUE(Curve({{0, 1}, {1, 0}, {2, 0}}).IsMonotone());
  EXPECT_FALSE(Curve({{0, 1}, {1, 1}, {2, 2}}).IsMonotone());
}

TEST(OrvZCnvPolyLineTest, PointsKeyAndCopies) {
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(OrvZCnvPolyLine().GetCacheKeys()));
  OrvZCnvPolyLine curve = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  const OrvZCacheManKey key = curve.GetCacheKeys();
  ASSERT_TRUE(OrvZCnvPolyLine::HasKey(key));
  OrvZCacheManKey expected;
  for (double v : {0.0, 0.0, 0.5, 0.25, 1.0, 1.0}) expected.AddDouble(v);
  EXPECT_TRUE(key == expected);
  // A copy carries both keys without recomputing.
  curve.ContentKey.Add(42);
  OrvZCnvPolyLine copy(curve);
  EXPECT_TRUE(copy.PointsKey == key);
  EXPECT_TRUE(copy.ContentKey == curve.ContentKey);
  OrvZCnvPolyLine assigned;
  assigned = curve;
  EXPECT_TRUE(assigned.ContentKey == curve.ContentKey);
  EXPECT_TRUE(assigned.IsEqual(curve));
  // Any store clears both keys.
  assigned.SetPoints(curve.Points, curve.PointCount, false);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(assigned.ContentKey));
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(assigned.PointsKey));
}

// A one-point curve cannot be stored through SetPoints; its copy must not end up with the old
// points of the target under the source's keys.
TEST(OrvZCnvPolyLineTest, CopyingAOnePointCurveLeavesNoStaleKeys) {
  OrvZCnvPolyLine source;
  const _ORVZVECTOR2 one = {0.5, 0.9};
  ASSERT_EQ(source.SetPointsInternal(&one, 1, false), 0);
  source.ContentKey.Add(7);
  source.GetCacheKeys();
  OrvZCnvPolyLine target = Curve({{0, 0}, {1, 1}});
  target = source;
  EXPECT_EQ(target.PointCount, 0);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(target.ContentKey));
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(target.PointsKey));
  const OrvZCnvPolyLine constructed(source);
  EXPECT_EQ(constructed.PointCount, 0);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(constructed.ContentKey));
}

TEST(OrvZCnvPolyLineTest, KeyContributionOfACurve) {
  OrvZCnvPolyLine curve = Curve({{0, 0}, {1, 1}});
  OrvZCacheManKey byPoints;
  byPoints.AddCnvPolyLine(curve);
  const OrvZCacheManKey points = curve.GetCacheKeys();
  OrvZCacheManKey expected;
  expected.Add(points.m_key1.m_ulKey);
  expected.Add(points.m_key2.m_ulKey);
  EXPECT_TRUE(byPoints == expected);
  curve.ContentKey.Add(5);
  OrvZCacheManKey byContent;
  byContent.AddCnvPolyLine(curve);
  OrvZCacheManKey expectedContent;
  expectedContent.Add(curve.ContentKey.m_key1.m_ulKey);
  expectedContent.Add(curve.ContentKey.m_key2.m_ulKey);
  EXPECT_TRUE(byContent == expectedContent);
  EXPECT_FALSE(byContent == byPoints);
}

}  // namespace

namespace {

// Coordinates read from a file can be NaN, which makes the x order inconsistent; sorting must still
// keep every point exactly once and stay inside the curve.
TEST(OrvZCnvPolyLineSortTest, NotANumberKeepsEveryPoint) {
  const double nan = std::nan("");
  std::vector<_ORVZVECTOR2> points;
  for (int32_t i = 0; i < 40; ++i) points.push_back({i % 3 == 0 ? nan : ((i * 7) % 40) / 40.0, i + 0.5});
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetPoints(points.data(), 40, true), 0);
  ASSERT_EQ(curve.PointCount, 40);
  // x values are never rewritten: the numbers are the same set, and the NaNs are all there.
  std::vector<double> before, after;
  for (const _ORVZVECTOR2& p : points) {
    if (!std::isnan(p.x)) before.push_back(p.x);
  }
  for (int32_t i = 0; i < 40; ++i) {
    if (!std::isnan(curve.Points[i].x)) after.push_back(curve.Points[i].x);
  }
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  EXPECT_EQ(40 - static_cast<int32_t>(after.size()), 14);
}

}  // namespace
