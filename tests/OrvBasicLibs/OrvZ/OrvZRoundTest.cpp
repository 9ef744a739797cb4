#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZRound.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct RoundCase {
  const char* name;
  double x;
  int32_t expected;
};

class OrvZRoundTest : public ::testing::TestWithParam<RoundCase> {};

std::array<int32_t, 4> Sides(const _ORVZRECT& r) { return {r.left, r.top, r.right, r.bottom}; }

OrvZDispTransform Transform(double zoom, double offsetX, double offsetY) {
  OrvZDispTransform t;
  t.zoomX = zoom;
  t.zoomY = zoom;
  t.offsetX = offsetX;
  t.offsetY = offsetY;
  t.SetZoom();
  t.SetOffset();
  return t;
}

}  // namespace

TEST_P(OrvZRoundTest, RoundsHalvesUpAndSaturates) { EXPECT_EQ(OrvZRound(GetParam().x), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRoundTest,
    ::testing::Values(RoundCase{"PositiveHalf", 2.5, 3}, RoundCase{"NegativeHalf", -2.5, -2},
                      RoundCase{"MinusHalfIsZero", -0.5, 0}, RoundCase{"JustBelowMinusHalf", -0.51, -1},
                      RoundCase{"JustBelowHalf", 1.4999, 1}, RoundCase{"Huge", 1e12, kMax},
                      RoundCase{"HugeNegative", -1e12, kMin}, RoundCase{"LargestInRange", 2147483646.6, kMax},
                      RoundCase{"RoundsBeyondTheTop", 2147483647.5, kMax},
                      RoundCase{"LowestInRange", -2147483648.4, kMin}, RoundCase{"BelowTheBottom", -2147483649.0, kMin},
                      RoundCase{"Infinity", kInf, kMax}, RoundCase{"MinusInfinity", -kInf, kMin},
                      RoundCase{"NaN", kNaN, kMin}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST(OrvZDispTransformTest, StartsAsTheIdentity) {
  const OrvZDispTransform t;
  EXPECT_EQ(t.zoomX, 1.0);
  EXPECT_EQ(t.zoomY, 1.0);
  EXPECT_EQ(t.offsetX, 0.0);
  EXPECT_EQ(t.offsetY, 0.0);
  EXPECT_EQ(t.offsetXi, 0);
  EXPECT_EQ(t.offsetYi, 0);
  EXPECT_EQ(t.zoomFixed, 65536);
  EXPECT_EQ(t.zoomInvFixed, 65536);
}

namespace {

struct ZoomCase {
  const char* name;
  double zoom;
  int32_t fixed;
  int32_t inverse;
};

class OrvZDispTransformZoomTest : public ::testing::TestWithParam<ZoomCase> {};

}  // namespace

TEST_P(OrvZDispTransformZoomTest, SetZoomComputesTheFixedPointForms) {
  OrvZDispTransform t;
  t.zoomX = GetParam().zoom;
  t.SetZoom();
  EXPECT_EQ(t.zoomFixed, GetParam().fixed);
  EXPECT_EQ(t.zoomInvFixed, GetParam().inverse);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZDispTransformZoomTest,
                         ::testing::Values(ZoomCase{"Half", 0.5, 32768, 131072}, ZoomCase{"Two", 2.0, 131072, 32768},
                                           ZoomCase{"Three", 3.0, 196608, 21845},
                                           ZoomCase{"ZeroHasTheLargestInverse", 0.0, 0, kMax},
                                           ZoomCase{"HugeZoomSaturates", 1e6, kMax, 0},
                                           ZoomCase{"NegativeZoom", -2.0, -131072, -32768}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(OrvZDispTransformTest, SetOffsetRoundsBothOffsets) {
  OrvZDispTransform t;
  t.offsetX = 2.5;
  t.offsetY = -2.5;
  t.SetOffset();
  EXPECT_EQ(t.offsetXi, 3);
  EXPECT_EQ(t.offsetYi, -2);
  t.offsetX = 1e12;
  t.offsetY = kNaN;
  t.SetOffset();
  EXPECT_EQ(t.offsetXi, kMax);
  EXPECT_EQ(t.offsetYi, kMin);
}

namespace {

struct MapCase {
  const char* name;
  double zoom;
  double offsetX;
  double offsetY;
  std::array<int32_t, 4> in;
  std::array<int32_t, 4> expected;
};

class OrvZMapRectTest : public ::testing::TestWithParam<MapCase> {};

}  // namespace

TEST_P(OrvZMapRectTest, MapsEverySide) {
  const MapCase c = GetParam();
  const OrvZDispTransform t = Transform(c.zoom, c.offsetX, c.offsetY);
  const _ORVZRECT in{c.in[0], c.in[1], c.in[2], c.in[3]};
  _ORVZRECT out{-1, -1, -1, -1};
  EXPECT_EQ(&t.MapRect(out, in), &out);
  EXPECT_EQ(Sides(out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZMapRectTest,
    ::testing::Values(
        // At a zoom of 1 or less the last column and row inside are mapped.
        MapCase{"HalfCoversTheLastColumn", 0.5, 0, 0, {0, 0, 3, 3}, {0, 0, 2, 2}},
        MapCase{"OneIsTheOffsetOnly", 1.0, 5, -7, {3, 4, 10, 20}, {8, -3, 15, 13}},
        MapCase{"OneWithRoundedOffsets", 1.0, 2.5, -2.5, {0, 0, 1, 1}, {3, -2, 4, -1}},
        MapCase{"TwoMapsEachSide", 2.0, 10, 20, {1, 1, 3, 3}, {12, 22, 16, 26}},
        // 5 x 0.599 is 2.995: the added 0.01 takes it to 3.
        MapCase{"JustBelowAnIntegerGoesUp", 0.599, 0, 0, {5, 0, 6, 1}, {3, 0, 4, 1}},
        MapCase{"NegativeSides", 0.5, 0, 0, {-4, -3, -1, 0}, {-2, -2, 0, 0}},
        // Sides and offsets near the ends of the range stop there instead of wrapping.
        MapCase{"OffsetBeyondTheTop", 1.0, 10, 10, {0, 0, kMax, kMax}, {10, 10, kMax, kMax}},
        MapCase{"OffsetBelowTheBottom", 1.0, -10, -10, {kMin, kMin, 0, 1}, {kMin, kMin, -10, -9}},
        MapCase{"ZoomBeyondTheRange", 4.0, 0, 0, {-1000000000, 0, 1000000000, 1}, {kMin, 0, kMax, 4}},
        // The last column inside lies below the range: it stops at the bottom, one past it is mapped.
        MapCase{"LowestRightSide", 1.0, 0, 0, {kMin, kMin, kMin, kMin}, {kMin, kMin, kMin + 1, kMin + 1}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

TEST(OrvZMapRectTest, OutMayBeTheSourceRectangle) {
  const OrvZDispTransform t = Transform(2.0, 10, 20);
  _ORVZRECT r{1, 1, 3, 3};
  t.MapRect(r, r);
  EXPECT_EQ(Sides(r), (std::array<int32_t, 4>{12, 22, 16, 26}));
}
