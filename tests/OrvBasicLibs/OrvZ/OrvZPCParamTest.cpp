#include "OrvBasicLibs/OrvZ/OrvZPCParam.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Stroke = OrvZPCParam::OrvZPCParam4BrushStroke;

void SetPoints(Stroke& stroke, std::initializer_list<OrvZPoint> points) {
  ASSERT_NE(stroke.m_bufPoints.Create(static_cast<int32_t>(points.size())), nullptr);
  int32_t i = 0;
  for (const OrvZPoint& p : points) stroke.m_bufPoints.m_pData[i++] = p;
}

Stroke MakeStroke(int32_t mode, std::initializer_list<OrvZPoint> points) {
  Stroke stroke;
  SetPoints(stroke, points);
  stroke.m_lMode = mode;
  stroke.m_lSize = 30;
  stroke.m_lEdge = 40;
  stroke.m_lRecord = 1;
  return stroke;
}

// An area with a value other than the default in every field, two strokes and three polygon points.
OrvZPCParam MakeArea() {
  OrvZPCParam area;
  area.m_lAreaNo = 123456;
  area.m_lGroupNo = 7;
  area.m_bAreaEnable = true;
  area.m_rcRect = OrvZRect(10, 20, 300, 400);
  area.m_dRot = 12.5;
  area.m_lMode = 3;
  area.m_dHue = 0.25;
  area.m_dSaturation = -0.5;
  area.m_dLightness = 100.0;
  area.m_lWBHue = 11;
  area.m_dWBSaturation = 0.75;
  area.m_dContrast = 1.5;
  area.m_dContrastCenter = 0.4;
  area.m_dContrastGamma = 2.2;
  area.m_lEdge = 50;
  area.m_dWBGainA = 1.01;
  area.m_dWBGainB = 0.99;
  area.m_listStrokes.AddTail(MakeStroke(1, {{1, 2}, {3, 4}, {5, 6}}));
  area.m_listStrokes.AddTail(MakeStroke(2, {{7, 8}}));
  area.m_rcBrushDisp = OrvZRect(0, 0, 64, 48);
  area.m_listPolygon.AddTail(OrvZPoint(10, 20));
  area.m_listPolygon.AddTail(OrvZPoint(30, 40));
  area.m_listPolygon.AddTail(OrvZPoint(50, 60));
  area.m_bInvert = false;
  area.m_bSelHueEnable = true;
  area.m_dSelHueCenter = 120.0;
  area.m_dSelHueRange = 45.0;
  area.m_lBlur = 2;
  area.m_lRuntime[0] = 1;
  area.m_lRuntime[1] = 2;
  area.m_lRuntime[2] = 3;
  area.m_lRuntime[3] = 4;
  area.m_vRefPoint = {1000.0, 2000.0};
  area.m_dRuntime = 0.125;
  return area;
}

// Both orders, so that a one-sided rule cannot hide.
void ExpectEqualBothWays(const OrvZPCParam& a, const OrvZPCParam& b) {
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(b == a);
}
void ExpectUnequalBothWays(const OrvZPCParam& a, const OrvZPCParam& b) {
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == a);
}

}  // namespace

TEST(OrvZPCParamTest, ACopyEqualsItsSourceAndARecordEqualsItself) {
  const OrvZPCParam area = MakeArea();
  const OrvZPCParam copy = area;
  ExpectEqualBothWays(area, copy);
  EXPECT_TRUE(area == area);
}

// One changed field makes the records unequal, in either order.
namespace {

struct FieldCase {
  const char* name;
  void (*change)(OrvZPCParam&);
};

class OrvZPCParamFieldTest : public ::testing::TestWithParam<FieldCase> {};

Stroke& StrokeAt(OrvZPCParam& area, int32_t i) { return *area.m_listStrokes.GetAt(i); }

}  // namespace

TEST_P(OrvZPCParamFieldTest, MakesTheRecordsUnequal) {
  const OrvZPCParam area = MakeArea();
  OrvZPCParam changed = area;
  GetParam().change(changed);
  ExpectUnequalBothWays(area, changed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OrvZPCParamFieldTest,
    ::testing::Values(
        FieldCase{"AreaNo", [](OrvZPCParam& a) { a.m_lAreaNo += 1; }},
        FieldCase{"GroupNo", [](OrvZPCParam& a) { a.m_lGroupNo = -1; }},
        FieldCase{"AreaEnable", [](OrvZPCParam& a) { a.m_bAreaEnable = false; }},
        FieldCase{"RectLeft", [](OrvZPCParam& a) { a.m_rcRect.left += 1; }},
        FieldCase{"RectBottom", [](OrvZPCParam& a) { a.m_rcRect.bottom += 1; }},
        FieldCase{"Rot", [](OrvZPCParam& a) { a.m_dRot = std::nextafter(a.m_dRot, 100.0); }},
        FieldCase{"Mode", [](OrvZPCParam& a) { a.m_lMode = 4; }},
        FieldCase{"Hue", [](OrvZPCParam& a) { a.m_dHue += 1e-12; }},
        FieldCase{"Saturation", [](OrvZPCParam& a) { a.m_dSaturation = 0.5; }},
        FieldCase{"Lightness", [](OrvZPCParam& a) { a.m_dLightness = 99.0; }},
        FieldCase{"WBHue", [](OrvZPCParam& a) { a.m_lWBHue = 0; }},
        FieldCase{"WBSaturation", [](OrvZPCParam& a) { a.m_dWBSaturation = 0.0; }},
        FieldCase{"Contrast", [](OrvZPCParam& a) { a.m_dContrast = 1.0; }},
        FieldCase{"ContrastCenter", [](OrvZPCParam& a) { a.m_dContrastCenter = 0.5; }},
        FieldCase{"ContrastGamma", [](OrvZPCParam& a) { a.m_dContrastGamma = 1.0; }},
        FieldCase{"Edge", [](OrvZPCParam& a) { a.m_lEdge = 49; }},
        FieldCase{"WBGainA", [](OrvZPCParam& a) { a.m_dWBGainA = 1.0; }},
        FieldCase{"WBGainB", [](OrvZPCParam& a) { a.m_dWBGainB = 1.0; }},
        FieldCase{"BrushDispRect", [](OrvZPCParam& a) { a.m_rcBrushDisp.right = 65; }},
        FieldCase{"Invert", [](OrvZPCParam& a) { a.m_bInvert = true; }},
        FieldCase{"SelHueEnable", [](OrvZPCParam& a) { a.m_bSelHueEnable = false; }},
        FieldCase{"SelHueCenter", [](OrvZPCParam& a) { a.m_dSelHueCenter = 121.0; }},
        FieldCase{"SelHueRange", [](OrvZPCParam& a) { a.m_dSelHueRange = 46.0; }},
        FieldCase{"Blur", [](OrvZPCParam& a) { a.m_lBlur = 0; }},
        FieldCase{"RuntimeFirst", [](OrvZPCParam& a) { a.m_lRuntime[0] = 0; }},
        FieldCase{"RuntimeLast", [](OrvZPCParam& a) { a.m_lRuntime[3] = 0; }},
        FieldCase{"RuntimeDouble", [](OrvZPCParam& a) { a.m_dRuntime = 0.0; }},
        FieldCase{"StrokeMode", [](OrvZPCParam& a) { StrokeAt(a, 1).m_lMode = 9; }},
        FieldCase{"StrokeSize", [](OrvZPCParam& a) { StrokeAt(a, 0).m_lSize = 31; }},
        FieldCase{"StrokeEdge", [](OrvZPCParam& a) { StrokeAt(a, 0).m_lEdge = 41; }},
        FieldCase{"StrokeRecord", [](OrvZPCParam& a) { StrokeAt(a, 1).m_lRecord = 0; }},
        FieldCase{"StrokePointX", [](OrvZPCParam& a) { StrokeAt(a, 0).m_bufPoints.m_pData[2].x = 0; }},
        FieldCase{"StrokePointY", [](OrvZPCParam& a) { StrokeAt(a, 1).m_bufPoints.m_pData[0].y = 0; }},
        FieldCase{"StrokePointCount", [](OrvZPCParam& a) { StrokeAt(a, 0).m_bufPoints.m_lUsedCount = 2; }},
        FieldCase{"StrokeMissing", [](OrvZPCParam& a) { a.m_listStrokes.RemoveHead(); }},
        FieldCase{"StrokeAdded", [](OrvZPCParam& a) { a.m_listStrokes.AddTail(MakeStroke(1, {{1, 2}})); }},
        FieldCase{"PolygonPoint", [](OrvZPCParam& a) { a.m_listPolygon.GetAt(1)->y = 41; }},
        FieldCase{"PolygonPointAdded", [](OrvZPCParam& a) { a.m_listPolygon.AddTail(OrvZPoint(50, 60)); }},
        FieldCase{"PolygonPointsGone", [](OrvZPCParam& a) { a.m_listPolygon.RemoveAll(); }},
        FieldCase{"RefPointFar", [](OrvZPCParam& a) { a.m_vRefPoint.x += 1.0; }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The reference point is compared with a relative tolerance.
namespace {

struct RefPointCase {
  const char* name;
  _ORVZVECTOR2 p;
  _ORVZVECTOR2 q;
  bool equal;
};

class OrvZPCParamRefPointTest : public ::testing::TestWithParam<RefPointCase> {};

// q moved from p along x by `relative` times p's distance from the origin.
RefPointCase Moved(const char* name, _ORVZVECTOR2 p, double relative, bool equal) {
  const double norm = std::sqrt(p.x * p.x + p.y * p.y);
  return RefPointCase{name, p, {p.x + relative * norm, p.y}, equal};
}

}  // namespace

TEST_P(OrvZPCParamRefPointTest, AgreesInBothOrders) {
  const RefPointCase& c = GetParam();
  OrvZPCParam a = MakeArea();
  OrvZPCParam b = a;
  a.m_vRefPoint = c.p;
  b.m_vRefPoint = c.q;
  EXPECT_EQ(a == b, c.equal);
  EXPECT_EQ(b == a, c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZPCParamRefPointTest,
    ::testing::Values(Moved("Relative1e11IsEqual", {1000.0, 2000.0}, 1e-11, true),
                      Moved("Relative1e9IsUnequal", {1000.0, 2000.0}, 1e-9, false),
                      Moved("SmallPointRelative1e11IsEqual", {3e-7, -4e-7}, 1e-11, true),
                      Moved("SmallPointRelative1e9IsUnequal", {3e-7, -4e-7}, 1e-9, false),
                      RefPointCase{"OriginEqualsOrigin", {0.0, 0.0}, {0.0, 0.0}, true},
                      RefPointCase{"OriginAgainstANearPoint", {0.0, 0.0}, {1e-5, 0.0}, false},
                      RefPointCase{"ZeroSignsDoNotMatter", {0.0, -0.0}, {-0.0, 0.0}, true},
                      RefPointCase{"SameInfinity", {INFINITY, 1.0}, {INFINITY, 1.0}, true},
                      RefPointCase{"InfinityAgainstAFinitePoint", {INFINITY, 0.0}, {1.0, 0.0}, false}),
    [](const ::testing::TestParamInfo<RefPointCase>& info) { return std::string(info.param.name); });

TEST(OrvZPCParamTest, PointsAtTheEdgeOfTheToleranceCompareTheSameInBothOrders) {
  // p = (1, 0) and q = (1 - a, b): q is nearer the origin than p, and the squared distance lies
  // between the tolerance of q's norm and that of p's. A tolerance measured on the left operand
  // alone would call p == q true and q == p false.
  const _ORVZVECTOR2 p = {1.0, 0.0};
  const double a = std::ldexp(1.0, -34);
  const double b = std::sqrt(1e-20 * (1.0 - a) - a * a);
  const _ORVZVECTOR2 q = {1.0 - a, b};
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  const double distance = dx * dx + dy * dy;
  ASSERT_TRUE((p.x * p.x + p.y * p.y) * 1e-20 >= distance);
  ASSERT_FALSE((q.x * q.x + q.y * q.y) * 1e-20 >= distance);

  OrvZPCParam left = MakeArea();
  OrvZPCParam right = left;
  left.m_vRefPoint = p;
  right.m_vRefPoint = q;
  EXPECT_EQ(left == right, right == left);
  ExpectEqualBothWays(left, right);
}

// NaN values: a record with a NaN equals itself and its copies, not a record with another NaN.
namespace {

double NaNWithPayload(uint64_t payload) { return std::bit_cast<double>(0x7FF8000000000000ull | payload); }

}  // namespace

TEST(OrvZPCParamTest, ARecordHoldingNaNsEqualsItselfAndItsCopies) {
  OrvZPCParam area = MakeArea();
  area.m_dHue = NaNWithPayload(0);
  area.m_dContrastGamma = NaNWithPayload(5);
  area.m_vRefPoint = {NaNWithPayload(1), 2.0};
  EXPECT_TRUE(area == area);
  const OrvZPCParam copy = area;
  ExpectEqualBothWays(area, copy);
}

TEST(OrvZPCParamTest, NaNsWithOtherBitsAreUnequal) {
  OrvZPCParam area = MakeArea();
  area.m_dHue = NaNWithPayload(0);
  OrvZPCParam other = area;
  other.m_dHue = NaNWithPayload(1);
  ExpectUnequalBothWays(area, other);

  other = area;
  other.m_dHue = -NaNWithPayload(0);  // the sign bit differs
  ExpectUnequalBothWays(area, other);

  OrvZPCParam point = MakeArea();
  point.m_vRefPoint = {NaNWithPayload(0), 2.0};
  OrvZPCParam otherPoint = point;
  otherPoint.m_vRefPoint = {NaNWithPayload(2), 2.0};
  ExpectUnequalBothWays(point, otherPoint);
}

TEST(OrvZPCParamTest, ANaNNeverEqualsANumber) {
  OrvZPCParam area = MakeArea();
  OrvZPCParam other = area;
  other.m_dSelHueCenter = std::numeric_limits<double>::quiet_NaN();
  ExpectUnequalBothWays(area, other);
  other = area;
  other.m_vRefPoint.y = std::numeric_limits<double>::quiet_NaN();
  ExpectUnequalBothWays(area, other);
}

TEST(OrvZPCParamTest, ZeroEqualsNegativeZero) {
  OrvZPCParam area = MakeArea();
  area.m_dHue = 0.0;
  OrvZPCParam other = area;
  other.m_dHue = -0.0;
  ExpectEqualBothWays(area, other);
}

// Strokes count their points by the used count of the point buffer.
namespace {

struct UsedCountCase {
  const char* name;
  int32_t count;  // points in the first stroke's buffer
  int32_t used;   // its used count
  int32_t partnerPoints;
  bool equal;
};

class OrvZPCParamUsedCountTest : public ::testing::TestWithParam<UsedCountCase> {};

}  // namespace

TEST_P(OrvZPCParamUsedCountTest, ComparesOnlyTheUsedPoints) {
  const UsedCountCase& c = GetParam();
  OrvZPCParam a = MakeArea();
  a.m_listStrokes.RemoveAll();
  Stroke stroke;
  ASSERT_NE(stroke.m_bufPoints.Create(c.count), nullptr);
  for (int32_t i = 0; i < c.count; ++i) stroke.m_bufPoints.m_pData[i] = OrvZPoint(i, 100 + i);
  a.m_listStrokes.AddTail(stroke);
  // Set in the list's own stroke: a copy of a stroke takes only its used points.
  Stroke& held = *a.m_listStrokes.GetAt(0);
  ASSERT_EQ(held.m_bufPoints.m_lCount, c.count);
  held.m_bufPoints.m_lUsedCount = c.used;

  OrvZPCParam b = MakeArea();
  b.m_listStrokes.RemoveAll();
  Stroke partner;
  if (c.partnerPoints > 0) {
    ASSERT_NE(partner.m_bufPoints.Create(c.partnerPoints), nullptr);
  }
  for (int32_t i = 0; i < c.partnerPoints; ++i) partner.m_bufPoints.m_pData[i] = OrvZPoint(i, 100 + i);
  b.m_listStrokes.AddTail(partner);

  EXPECT_EQ(a == b, c.equal);
  EXPECT_EQ(b == a, c.equal);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZPCParamUsedCountTest,
                         ::testing::Values(UsedCountCase{"UsedFourOfTenEqualsFour", 10, 4, 4, true},
                                           UsedCountCase{"UsedFourOfTenIsNotFive", 10, 4, 5, false},
                                           UsedCountCase{"UsedZeroEqualsNone", 10, 0, 0, true},
                                           UsedCountCase{"UsedAllEqualsAll", 10, 10, 10, true},
                                           UsedCountCase{"UsedBeyondTheBufferCountsAll", 10, 11, 10, true},
                                           UsedCountCase{"UsedBeyondTheBufferIsNotItsValue", 10, 11, 11, false},
                                           UsedCountCase{"NegativeUsedCountsAll", 10, -5, 10, true}),
                         [](const ::testing::TestParamInfo<UsedCountCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZPCParamTest, StrokeListsOfDifferentLengthsAreUnequalThoughTheCommonStrokesMatch) {
  const OrvZPCParam area = MakeArea();
  OrvZPCParam longer = area;
  longer.m_listStrokes.AddTail(*longer.m_listStrokes.GetAt(1));
  ExpectUnequalBothWays(area, longer);

  OrvZPCParam none = area;
  none.m_listStrokes.RemoveAll();
  ExpectUnequalBothWays(area, none);
}

TEST(OrvZPCParamTest, ListsOfAreasCompareAreaByArea) {
  OrvZListTemplate<OrvZPCParam> areas;
  areas.AddTail(MakeArea());
  areas.AddTail(MakeArea());
  OrvZListTemplate<OrvZPCParam> copy = areas;
  EXPECT_TRUE(areas == copy);
  copy.GetAt(1)->m_bInvert = true;
  EXPECT_FALSE(areas == copy);
  EXPECT_FALSE(copy == areas);
}

TEST(OrvZPCParamTest, ACopyOwnsItsStrokesAndPolygon) {
  OrvZPCParam area;
  area.m_listStrokes.AddTail(MakeStroke(1, {{1, 2}, {3, 4}, {5, 6}}));
  Stroke empty;
  empty.m_lMode = 2;
  area.m_listStrokes.AddTail(empty);
  for (int32_t i = 0; i < 4; ++i) area.m_listPolygon.AddTail(OrvZPoint(i, 10 * i));
  area.m_listStrokes.GetAt(0)->m_bufPoints.m_lRetryCount = 3;

  OrvZListTemplate<OrvZPCParam> list;
  list.AddTail(area);
  OrvZPCParam& copy = *list.GetAt(0);
  ExpectEqualBothWays(area, copy);
  const Stroke& first = *copy.m_listStrokes.GetAt(0);
  EXPECT_EQ(first.m_bufPoints.m_lCount, 3);
  EXPECT_EQ(first.m_bufPoints.m_lRetryCount, 3);
  EXPECT_EQ(copy.m_listStrokes.GetAt(1)->m_bufPoints.m_lCount, 0);
  EXPECT_EQ(copy.m_listPolygon.GetCount(), 4);

  // Changing the copy leaves the source as it was.
  copy.m_listStrokes.GetAt(0)->m_bufPoints.m_pData[1] = OrvZPoint(99, 99);
  copy.m_listPolygon.GetAt(3)->x = 77;
  EXPECT_TRUE(area.m_listStrokes.GetAt(0)->m_bufPoints.m_pData[1] == OrvZPoint(3, 4));
  EXPECT_EQ(area.m_listPolygon.GetAt(3)->x, 3);
  ExpectUnequalBothWays(area, copy);
}

TEST(OrvZPCParamTest, AStrokeCopiesOnlyItsUsedPoints) {
  Stroke stroke = MakeStroke(1, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  stroke.m_bufPoints.m_lUsedCount = 2;
  const Stroke copy(stroke);
  EXPECT_EQ(copy.m_bufPoints.m_lCount, 2);
  EXPECT_TRUE(copy.m_bufPoints.m_pData[1] == OrvZPoint(3, 4));
}
