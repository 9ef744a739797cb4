// The shared drawing geometry: rectangle subtraction, fitting a picture into a frame, mapping a
// display rectangle back to the image, and the crossings of polygons and areas with scan lines.
#include "OrvBasicLibs/OrvZ/OrvZArea.h"
#include "OrvBasicLibs/OrvZ/OrvZAreaRectRotate.h"
#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZFitRectTransformSnapped.h"
#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"
#include "OrvBasicLibs/OrvZ/OrvZRectSubtract.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

bool Same(const _ORVZRECT& a, const _ORVZRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const _ORVZRECT& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void AddPoints(OrvZPolygon2& polygon, std::initializer_list<_ORVZVECTOR2> points) {
  for (const _ORVZVECTOR2& p : points) ASSERT_EQ(polygon.AddPoint(p), 0);
}

struct SubtractCase {
  const char* name;
  _ORVZRECT a;
  _ORVZRECT b;
  std::vector<_ORVZRECT> expected;
};

}  // namespace

TEST(OrvZRectSubtractTest, PiecesComeInTheOrderTopLeftRightBottom) {
  const SubtractCase cases[] = {
      {"hole in the middle",
       {0, 0, 10, 10},
       {3, 4, 6, 7},
       {{0, 0, 10, 4}, {0, 4, 3, 7}, {6, 4, 10, 7}, {0, 7, 10, 10}}},
      {"top-left corner cut", {0, 0, 10, 10}, {-5, -5, 3, 3}, {{3, 0, 10, 3}, {0, 3, 10, 10}}},
      {"right strip cut", {0, 0, 10, 10}, {8, -1, 12, 11}, {{0, 0, 8, 10}}},
      {"b covers a", {2, 2, 4, 4}, {0, 0, 10, 10}, {}},
      {"only touching", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},
      {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, {{0, 0, 10, 10}}},
      {"b empty", {0, 0, 10, 10}, {5, 5, 5, 9}, {{0, 0, 10, 10}}},
      {"a empty", {3, 3, 3, 8}, {0, 0, 10, 10}, {{3, 3, 3, 8}}},
  };
  for (const SubtractCase& c : cases) {
    SCOPED_TRACE(c.name);
    _ORVZRECT out[4];
    const int32_t count = OrvZRectSubtract(out, c.a, c.b);
    ASSERT_EQ(count, static_cast<int32_t>(c.expected.size()));
    for (int32_t i = 0; i < count; ++i) EXPECT_TRUE(Same(out[i], c.expected[static_cast<size_t>(i)])) << i;
  }
}

TEST(OrvZRectSubtractTest, PiecesCoverExactlyTheDifferenceForRandomRectangles) {
  std::mt19937 random(15);
  std::uniform_int_distribution<int32_t> coordinate(-6, 6);
  for (int trial = 0; trial < 2000; ++trial) {
    const _ORVZRECT a{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    const _ORVZRECT b{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    _ORVZRECT out[4];
    const int32_t count = OrvZRectSubtract(out, a, b);
    if (OrvZRectIsEmpty(a)) continue;
    for (int32_t y = -7; y < 7; ++y)
      for (int32_t x = -7; x < 7; ++x) {
        int hits = 0;
        for (int32_t i = 0; i < count; ++i) hits += Inside(out[i], x, y) ? 1 : 0;
        const bool wanted = Inside(a, x, y) && !(!OrvZRectIsEmpty(b) && Inside(b, x, y));
        ASSERT_EQ(hits, wanted ? 1 : 0) << trial << " at " << x << "," << y;
      }
  }
}

TEST(OrvZFitRectTransformSnappedTest, CentresTheScaledSourceOnWholePixels) {
  struct Case {
    _ORVZRECT source, target;
    double minScale, maxScale;
    double zoomX, zoomY, offsetX, offsetY;
  };
  const Case cases[] = {
      {{0, 0, 100, 50}, {0, 0, 300, 300}, 0, 0, 3.0, 3.0, 0.0, 75.0},
      // 10 / 7 across; 30 / 7 = 4.29 rows are rounded to 4 and centred at row 3.
      {{0, 0, 7, 3}, {0, 0, 10, 10}, 0, 0, 10.0 / 7, 4.0 / 3, 0.0, 3.0},
      // The maximum keeps a small picture at 1:1, centred.
      {{0, 0, 10, 10}, {0, 0, 100, 100}, 0, 1.0, 1.0, 1.0, 45.0, 45.0},
      // The minimum lets a large picture overflow the frame around its centre.
      {{0, 0, 100, 100}, {0, 0, 10, 10}, 0.5, 0, 0.5, 0.5, -20.0, -20.0},
      // A source away from the origin is moved onto the target.
      {{50, 20, 60, 30}, {100, 100, 120, 120}, 0, 0, 2.0, 2.0, 0.0, 60.0},
  };
  for (const Case& c : cases) {
    OrvZDispTransform t;
    ASSERT_EQ(OrvZFitRectTransformSnapped(&t, c.source, c.target, c.minScale, c.maxScale), 0);
    EXPECT_NEAR(t.zoomX, c.zoomX, 1e-12);
    EXPECT_NEAR(t.zoomY, c.zoomY, 1e-12);
    EXPECT_NEAR(t.offsetX, c.offsetX, 1e-9);
    EXPECT_NEAR(t.offsetY, c.offsetY, 1e-9);
    EXPECT_EQ(t.zoomFixed, std::lround(c.zoomX * 65536));
  }
}

TEST(OrvZFitRectTransformSnappedTest, MappedEdgesAreWholePixelsInsideTheTarget) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> size(1, 900);
  for (int trial = 0; trial < 500; ++trial) {
    const _ORVZRECT source{3, -4, 3 + size(random), -4 + size(random)};
    const _ORVZRECT target{10, 20, 10 + size(random), 20 + size(random)};
    OrvZDispTransform t;
    ASSERT_EQ(OrvZFitRectTransformSnapped(&t, source, target, 0, 0), 0);
    const double edges[4] = {source.left * t.zoomX + t.offsetX, source.top * t.zoomY + t.offsetY,
                             source.right * t.zoomX + t.offsetX, source.bottom * t.zoomY + t.offsetY};
    for (double e : edges) EXPECT_NEAR(e, std::round(e), 1e-6) << trial;
    EXPECT_GE(edges[0], target.left - 1e-6);
    EXPECT_GE(edges[1], target.top - 1e-6);
    EXPECT_LE(edges[2], target.right + 1e-6);
    EXPECT_LE(edges[3], target.bottom + 1e-6);
    // One side fills the target.
    EXPECT_TRUE(std::round(edges[2] - edges[0]) == target.right - target.left ||
                std::round(edges[3] - edges[1]) == target.bottom - target.top);
  }
}

TEST(OrvZFitRectTransformSnappedTest, EmptyRectanglesAreRefusedAndLeaveTheTransform) {
  OrvZDispTransform t;
  t.zoomX = 7;
  EXPECT_EQ(OrvZFitRectTransformSnapped(&t, {0, 0, 0, 10}, {0, 0, 10, 10}, 0, 0), -10101);
  EXPECT_EQ(OrvZFitRectTransformSnapped(&t, {0, 0, 10, 10}, {0, 5, 10, 5}, 0, 0), -10101);
  EXPECT_EQ(t.zoomX, 7);
}

TEST(OrvZDispTransformTest, MapDispRectToImageInvertsTheDisplayMapping) {
  struct Case {
    double zoom, offsetX, offsetY;
    _ORVZRECT display, expected;
  };
  const Case cases[] = {
      {1.0, 0, 0, {3, 4, 10, 12}, {3, 4, 10, 12}},
      {2.0, 10, 0, {10, 0, 30, 20}, {0, 0, 10, 10}},
      // Half a display pixel of the image row is still shown: widened to cover.
      {2.0, 0, 0, {1, 1, 5, 5}, {0, 0, 3, 3}},
      // Shrunk: from the last display pixel's first image pixel, one past it.
      {0.5, 0, 0, {0, 0, 5, 5}, {0, 0, 9, 9}},
      {0.5, 3, -2, {3, -2, 4, -1}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    OrvZDispTransform t;
    t.zoomX = t.zoomY = c.zoom;
    t.offsetX = c.offsetX;
    t.offsetY = c.offsetY;
    t.SetZoom();
    t.SetOffset();
    _ORVZRECT out;
    t.MapDispRectToImage(out, c.display);
    EXPECT_TRUE(Same(out, c.expected)) << c.zoom << ": " << out.left << "," << out.top << "," << out.right << ","
                                       << out.bottom;
  }
}

TEST(OrvZDispTransformTest, MapDispRectToImageCoversTheDisplayRectWhenMappedBack) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> zoom(0.05, 9.0);
  std::uniform_int_distribution<int32_t> coordinate(-500, 500);
  std::uniform_int_distribution<int32_t> extent(1, 300);
  for (int trial = 0; trial < 3000; ++trial) {
    OrvZDispTransform t;
    t.zoomX = t.zoomY = zoom(random);
    t.offsetX = coordinate(random);
    t.offsetY = coordinate(random);
    t.SetZoom();
    t.SetOffset();
    const int32_t left = coordinate(random), top = coordinate(random);
    const _ORVZRECT display{left, top, left + extent(random), top + extent(random)};
    _ORVZRECT image, back;
    t.MapDispRectToImage(image, display);
    t.MapRect(back, image);
    ASSERT_LE(back.left, display.left) << trial;
    ASSERT_LE(back.top, display.top) << trial;
    ASSERT_GE(back.right, display.right) << trial;
    ASSERT_GE(back.bottom, display.bottom) << trial;
  }
}

TEST(OrvZPolygon2GeometryTest, BoundRectRoundsOutwardWithTheTolerance) {
  OrvZPolygon2 polygon;
  _ORVZRECT r{9, 9, 9, 9};
  EXPECT_EQ(polygon.GetBoundRect(&r, false), -1);
  EXPECT_EQ(r.left, 9);
  AddPoints(polygon, {{1.5, 2.0 - 1e-12}, {7.2, 3.0}, {4.0, 9.0 + 1e-12}});
  ASSERT_EQ(polygon.GetBoundRect(&r, false), 0);
  EXPECT_TRUE(Same(r, {1, 2, 8, 9}));
  ASSERT_EQ(polygon.GetBoundRect(&r, true), 0);
  EXPECT_TRUE(Same(r, {1, 2, 9, 10}));
}

TEST(OrvZPolygon2GeometryTest, CrossingsAreSortedPairsAndVerticesCountOnce) {
  OrvZPolygon2 square;
  AddPoints(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  double x[8];
  ASSERT_EQ(square.GetCrossX(5, x, 8), 2);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 10);
  EXPECT_EQ(square.GetCrossX(0, x, 8), 2);   // the top edge row is inside
  EXPECT_EQ(square.GetCrossX(10, x, 8), 0);  // the bottom edge row is not
  EXPECT_EQ(square.GetCrossX(-0.5, x, 8), 0);

  OrvZPolygon2 triangle;  // a vertex at (10, 5) on the scan line
  AddPoints(triangle, {{0, 0}, {10, 5}, {0, 10}});
  ASSERT_EQ(triangle.GetCrossX(5, x, 8), 2);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 10);
  ASSERT_EQ(triangle.GetCrossY(5, x, 8), 2);
  EXPECT_DOUBLE_EQ(x[0], 2.5);
  EXPECT_DOUBLE_EQ(x[1], 7.5);
}

TEST(OrvZPolygon2GeometryTest, MoreCrossingsThanTheCapacityAnswerMinusOne) {
  OrvZPolygon2 comb;  // two teeth: four crossings below y = 5
  AddPoints(comb, {{0, 0}, {2, 0}, {2, 5}, {4, 5}, {4, 0}, {6, 0}, {6, 10}, {0, 10}});
  double x[4];
  EXPECT_EQ(comb.GetCrossX(2, x, 3), -1);
  ASSERT_EQ(comb.GetCrossX(2, x, 4), 4);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 2);
  EXPECT_EQ(x[2], 4);
  EXPECT_EQ(x[3], 6);
  EXPECT_EQ(comb.GetCrossY(3, x, 1), -1);
  EXPECT_EQ(comb.GetCrossY(3, x, 2), 2);

  OrvZPolygon2 line;
  AddPoints(line, {{0, 0}, {10, 10}});
  EXPECT_EQ(line.GetCrossX(5, x, 4), 0);
}

TEST(OrvZAreaTest, PlainRectangleAnswersItsEdges) {
  const OrvZArea area(_ORVZRECTW{2.5, 3, 8, 9});
  double x[2];
  EXPECT_FALSE(area.HasOutline());
  ASSERT_EQ(area.GetCrossPoints(3, x, 2), 2);
  EXPECT_EQ(x[0], 2.5);
  EXPECT_EQ(x[1], 8);
  EXPECT_EQ(area.GetCrossPoints(9, x, 2), 0);
  EXPECT_EQ(area.GetCrossPoints(2.9, x, 2), 0);
  EXPECT_EQ(area.GetCrossPoints(5, x, 1), -1);
}

TEST(OrvZAreaTest, RotatedRectangleAnswersItsTurnedOutline) {
  double x[4];
  const OrvZAreaRectRotate quarter(_ORVZRECTW{0, 0, 20, 10}, 90);
  EXPECT_TRUE(quarter.HasOutline());
  const _ORVZRECTW bound = quarter.GetBoundRect();
  EXPECT_NEAR(bound.left, 5, 1e-9);
  EXPECT_NEAR(bound.top, -5, 1e-9);
  EXPECT_NEAR(bound.right, 15, 1e-9);
  EXPECT_NEAR(bound.bottom, 15, 1e-9);
  ASSERT_EQ(quarter.GetCrossPoints(0, x, 4), 2);
  EXPECT_NEAR(x[0], 5, 1e-9);
  EXPECT_NEAR(x[1], 15, 1e-9);

  const OrvZAreaRectRotate diamond(_ORVZRECTW{0, 0, 10, 10}, 45);
  const double half = 5 * std::sqrt(2.0);
  ASSERT_EQ(diamond.GetCrossPoints(5, x, 4), 2);
  EXPECT_NEAR(x[0], 5 - half, 1e-9);
  EXPECT_NEAR(x[1], 5 + half, 1e-9);
  ASSERT_EQ(diamond.GetCrossPoints(5 - half / 2, x, 4), 2);
  EXPECT_NEAR(x[1] - x[0], half, 1e-9);
  EXPECT_EQ(diamond.GetCrossPoints(5 + half + 0.1, x, 4), 0);
  EXPECT_EQ(diamond.GetCrossPoints(5, x, 1), -1);

  for (double degrees : {0.0, 180.0, -180.0, 360.0}) {
    const OrvZAreaRectRotate flat(_ORVZRECTW{0, 0, 10, 4}, degrees);
    EXPECT_FALSE(flat.HasOutline()) << degrees;
    ASSERT_EQ(flat.GetCrossPoints(2, x, 4), 2);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 10);
  }
}
