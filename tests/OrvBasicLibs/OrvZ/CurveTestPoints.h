// What the curve tests share: a curve made from a list of points, and the check of a curve's
// points against a list within a tolerance.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orvz_test {

inline OrvZCnvPolyLine Curve(std::initializer_list<_ORVZVECTOR2> points) {
  OrvZCnvPolyLine curve;
  const std::vector<_ORVZVECTOR2> list(points);
  EXPECT_EQ(curve.SetPoints(list.data(), static_cast<int32_t>(list.size()), false), 0);
  return curve;
}

inline void ExpectPoints(const OrvZCnvPolyLine& curve, std::initializer_list<_ORVZVECTOR2> expected,
                         double tolerance) {
  ASSERT_EQ(curve.PointCount, static_cast<int32_t>(expected.size()));
  int32_t i = 0;
  for (const _ORVZVECTOR2& p : expected) {
    EXPECT_NEAR(curve.Points[i].x, p.x, tolerance) << "point " << i;
    EXPECT_NEAR(curve.Points[i].y, p.y, tolerance) << "point " << i;
    ++i;
  }
}

}  // namespace orvz_test
