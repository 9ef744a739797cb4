#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZRectW.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace {

std::array<double, 4> Sides(const _ORVZRECTW& r) { return {r.left, r.top, r.right, r.bottom}; }

OrvZDispTransform Placement(double zoom, double shiftX, double shiftY) {
  OrvZDispTransform t;
  t.zoomX = zoom;
  t.zoomY = zoom;
  t.offsetX = shiftX;
  t.offsetY = shiftY;
  return t;
}

struct PlacementCase {
  const char* name;
  std::array<int32_t, 4> rect;
  double zoom;
  double shiftX;
  double shiftY;
  double unit;
  std::array<double, 4> expected;
};

class OrvZRectWPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

}  // namespace

TEST(OrvZRectTest, EmptyWhenNoColumnOrNoRowIsInside) {
  EXPECT_TRUE(OrvZRect().IsEmpty());
  EXPECT_TRUE(OrvZRect(5, 0, 5, 10).IsEmpty());
  EXPECT_TRUE(OrvZRect(0, 5, 10, 5).IsEmpty());
  EXPECT_TRUE(OrvZRect(10, 10, 0, 0).IsEmpty());
  EXPECT_FALSE(OrvZRect(0, 0, 1, 1).IsEmpty());
  EXPECT_FALSE(OrvZRect(-5, -5, -4, -4).IsEmpty());
}

TEST(OrvZRectWTest, TakesTheSidesOfAnIntegerRectangle) {
  const OrvZRectW r(OrvZRect(-3, 4, 7, 2147483647));
  EXPECT_EQ(Sides(r), (std::array<double, 4>{-3, 4, 7, 2147483647.0}));
}

TEST(OrvZRectWTest, CentreIsTheMiddleOfBothSides) {
  const _ORVZPOINTW centre = OrvZRectW(OrvZRect(10, 20, 30, 60)).GetCenter();
  EXPECT_EQ(centre.x, 20.0);
  EXPECT_EQ(centre.y, 40.0);
  const _ORVZPOINTW half = OrvZRectW(OrvZRect(0, 0, 3, 1)).GetCenter();
  EXPECT_EQ(half.x, 1.5);
  EXPECT_EQ(half.y, 0.5);
}

TEST_P(OrvZRectWPlacementTest, ShiftsInHundredthsOfTheLongerSideThenZoomsAboutTheCentre) {
  const PlacementCase c = GetParam();
  double unit = -1.0;
  const OrvZRectW r(OrvZRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), Placement(c.zoom, c.shiftX, c.shiftY), &unit);
  EXPECT_EQ(unit, c.unit);
  EXPECT_EQ(Sides(r), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRectWPlacementTest,
    ::testing::Values(
        PlacementCase{"ZoomTwoShiftTen", {0, 0, 200, 100}, 2.0, 10, 0, 2.0, {-60, -50, 340, 150}},
        PlacementCase{"ZeroZoomCountsAsOne", {0, 0, 200, 100}, 0.0, 10, 0, 2.0, {20, 0, 220, 100}},
        PlacementCase{"NegativeZoomCountsAsOne", {0, 0, 200, 100}, -3.0, 0, 0, 2.0, {0, 0, 200, 100}},
        PlacementCase{"TallRectangleUsesItsHeight", {10, 10, 20, 410}, 1.0, -5, 25, 4.0, {-10, 110, 0, 510}},
        PlacementCase{"HalfZoomAboutAnOffCentre", {100, 100, 140, 120}, 0.5, 0, 0, 0.4, {110, 105, 130, 115}},
        // The sides lie 2^32 - 1 apart: the width must not wrap to -1.
        PlacementCase{"WidestRectangle",
                      {std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 1},
                      1.0,
                      0,
                      0,
                      42949672.95,
                      {-2147483648.0, 0, 2147483647.0, 1}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(OrvZRectWTest, UnitIsOptional) {
  const OrvZRectW r(OrvZRect(0, 0, 200, 100), Placement(2.0, 10, 0), nullptr);
  EXPECT_EQ(Sides(r), (std::array<double, 4>{-60, -50, 340, 150}));
}
