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

TEST(OrvZCnvPolyLineComposeTest, Vectors) {
  ExpectPoints(Curve({{0, 0}, {1, 1}}).Compose(Curve({{0, 0}, {0.5, 0.25}, {1, 1}})), {{0, 0}, {0.5, 0.25}, {1, 1}},
               0.0);
  const OrvZCnvPolyLine p = Curve({{0, 0}, {0.5, 0.75}, {1, 1}}).Compose(Curve({{0, 0}, {1, 0.5}}));
  ExpectPoints(p, {{0, 0}, {1, 0.75}, {1, 0.75}, {2, 1}}, 1e-15);
  EXPECT_NEAR(p.GetLinear(0.5, false), 0.375, 1e-15);
}

TEST(OrvZCnvPolyLineComposeTest, OnePointInputs) {
  OrvZCnvPolyLine single;
  const _ORVZVECTOR2 one = {0.5, 0.5};
  ASSERT_EQ(single.SetPointsInternal(&one, 1, false), 0);
  const OrvZCnvPolyLine other = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  EXPECT_TRUE(single.Compose(other).IsEqual(other));
  EXPECT_TRUE(other.Compose(single).IsEqual(other));
  EXPECT_EQ(single.Compose(single).PointCount, 0);
}

// Straight-line evaluation of the composition equals the chain inside the range of s.
TEST(OrvZCnvPolyLineComposeTest, EqualsTheChain) {
  std::vector<_ORVZVECTOR2> rp, sp;
  for (int32_t i = 0; i <= 7; ++i) rp.push_back({i / 7.0, std::sqrt(i / 7.0)});
  for (int32_t i = 0; i <= 5; ++i) sp.push_back({i / 5.0, (i / 5.0) * (i / 5.0)});
  OrvZCnvPolyLine r, s;
  ASSERT_EQ(r.SetPoints(rp.data(), 8, false), 0);
  ASSERT_EQ(s.SetPoints(sp.data(), 6, false), 0);
  const OrvZCnvPolyLine p = r.Compose(s);
  for (double x = 0.0; x <= 1.0; x += 0.01) {
    EXPECT_NEAR(p.GetLinear(x, false), r.GetLinear(s.GetLinear(x, false), false), 1e-12) << x;
  }
}

TEST(OrvZCnvPolyLineComposeTest, GainVectors) {
  OrvZCnvPolyLine result;
  ASSERT_EQ(OrvZCnvPolyLine::ComposeGain(&result, Curve({{0, 0}, {1, 0}}), Curve({{0, 0}, {1, 0}})), 0);
  ExpectPoints(result, {{0, 0}, {1, 0}}, 1e-15);
  ASSERT_EQ(OrvZCnvPolyLine::ComposeGain(&result, Curve({{0, 0}, {1, 0.1}}), Curve({{0, 0}, {1, 0}})), 0);
  ExpectPoints(result, {{0, 0}, {1, 0.1}}, 1e-12);
  ASSERT_EQ(OrvZCnvPolyLine::ComposeGain(&result, Curve({{0, 0}, {1, 0.1}}), Curve({{0.1, 0}, {1, 0}})), 0);
  ExpectPoints(result, {{0, 0}, {0.1, 0.1}, {1, 0.1}}, 1e-12);
  EXPECT_EQ(OrvZCnvPolyLine::ComposeGain(&result, Curve({{0.1, 0}, {1, 0}}), Curve({{0.1, 0}, {1, 0}})), -1);
  EXPECT_EQ(OrvZCnvPolyLine::ComposeGain(nullptr, Curve({{0, 0}, {1, 0}}), Curve({{0, 0}, {1, 0}})), -1);
}

TEST(OrvZCnvPolyLineComposeTest, ComposedWithInverse) {
  const OrvZCnvPolyLine a = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  OrvZCnvPolyLine destination;
  ASSERT_EQ(OrvZCnvPolyLine::SetComposedWithInverse(&destination, a, a), 0);
  for (double x = 0.0; x <= 1.0; x += 0.05) EXPECT_NEAR(destination.GetLinear(x, false), x, 1e-12) << x;
  EXPECT_EQ(OrvZCnvPolyLine::SetComposedWithInverse(nullptr, a, a), -1);
}

}  // namespace
