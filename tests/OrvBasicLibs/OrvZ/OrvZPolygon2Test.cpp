#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

class CountedPoint : public OrvZPolygon2Element {
 public:
  explicit CountedPoint(double x) : OrvZPolygon2Element(_ORVZVECTOR2{x, -x}) {}
  ~CountedPoint() override { ++g_destroyed; }
};

TEST(OrvZPolygon2Test, DestroyingThePolygonDeletesItsPointsWhateverTheListFlag) {
  g_destroyed = 0;
  {
    OrvZPolygon2 polygon;
    polygon.m_bDeleteOnDestroy = false;
    for (int i = 0; i < 5; ++i) polygon.AddTail(new CountedPoint(i));
    EXPECT_EQ(polygon.GetPointCount(), 5);
  }
  EXPECT_EQ(g_destroyed, 5);
}

TEST(OrvZPolygon2Test, PointsAreReadByIndex) {
  OrvZPolygon2 polygon;
  ASSERT_EQ(polygon.AddPoint({1.5, 2.5}), 0);
  ASSERT_EQ(polygon.AddPoint({-3, 4}), 0);
  ASSERT_EQ(polygon.GetPointCount(), 2);
  ASSERT_NE(polygon.GetPoint(1), nullptr);
  EXPECT_EQ(polygon.GetPoint(1)->x, -3);
  EXPECT_EQ(polygon.GetPoint(0)->y, 2.5);
  EXPECT_EQ(polygon.GetPoint(2), nullptr);
  EXPECT_EQ(polygon.GetPoint(-1), nullptr);
}

}  // namespace
