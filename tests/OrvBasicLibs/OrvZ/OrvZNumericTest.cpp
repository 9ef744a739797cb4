#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
struct IsZeroCase {
  double value;
  double tolerance;
  bool zero;
};
}  // namespace

class OrvZDoubleIsZeroTest : public ::testing::TestWithParam<IsZeroCase> {};

TEST_P(OrvZDoubleIsZeroTest, Table) {
  const IsZeroCase c = GetParam();
  EXPECT_EQ(OrvZDoubleIsZero(c.value, c.tolerance), c.zero) << c.value << " within " << c.tolerance;
}

INSTANTIATE_TEST_SUITE_P(Values, OrvZDoubleIsZeroTest,
                         ::testing::Values(IsZeroCase{-0.0, 0.0, true}, IsZeroCase{0.0, 0.0, true},
                                           IsZeroCase{1e-300, 0.0, false}, IsZeroCase{1e-11, -1.0, true},
                                           IsZeroCase{-1e-11, -1.0, true}, IsZeroCase{1e-10, -1.0, true},
                                           IsZeroCase{1e-9, -1.0, false}, IsZeroCase{-1e-9, -1.0, false},
                                           IsZeroCase{0.5, 0.5, true}, IsZeroCase{-0.5, 0.5, true},
                                           IsZeroCase{0.5000001, 0.5, false},
                                           IsZeroCase{std::numeric_limits<double>::quiet_NaN(), -1.0, false},
                                           IsZeroCase{std::numeric_limits<double>::quiet_NaN(), 1e300, false},
                                           IsZeroCase{std::numeric_limits<double>::infinity(), 1e300, false}));

TEST(OrvZDoubleIsZeroTest, TheDefaultToleranceIs1eMinus10) {
  EXPECT_TRUE(OrvZDoubleIsZero(5e-11));
  EXPECT_FALSE(OrvZDoubleIsZero(2e-10));
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ToleranceCase {
  const char* name;
  double a;
  double b;
  double tolerance;
  bool equal;
  bool near;
};

TEST(OrvZToleranceTest, ComparisonTable) {
  const ToleranceCase cases[] = {
      {"absolute near zero", 1e-11, 0.0, -1.0, true, false},
      {"relative above one", 1000 + 5e-8, 1000.0, -1.0, true, true},
      {"beyond relative", 1000 + 2e-7, 1000.0, -1.0, false, false},
      {"absolute below one", 0.5 + 6e-11, 0.5, -1.0, true, false},
      {"relative below one", 0.5 + 1e-11, 0.5, -1.0, true, true},
      {"exact with zero tolerance", 1.0 + 1e-15, 1.0, 0.0, false, false},
      {"equal with zero tolerance", 0.25, 0.25, 0.0, true, true},
      {"measured from the second", 1e-10, 2e-10, 0.5, true, true},
      {"not symmetric", 2e-10, 1e-10, 0.5, true, false},
      {"NaN", kNaN, 1.0, -1.0, false, false},
      {"NaN second", 1.0, kNaN, -1.0, false, false},
  };
  for (const ToleranceCase& c : cases) {
    EXPECT_EQ(OrvZDoubleIsEqual(c.a, c.b, c.tolerance), c.equal) << c.name;
    EXPECT_EQ(OrvZDoubleIsNear(c.a, c.b, c.tolerance), c.near) << c.name;
  }
}

TEST(OrvZToleranceTest, RoundingTable) {
  const struct {
    double x;
    int32_t floor;
    int32_t ceil;
  } cases[] = {
      {2.9999999999, 3, 3},          {2.99999999, 2, 3},   {-1e-11, 0, 0},   {1e10, 2147483647, 2147483647},
      {-1e10, INT32_MIN, INT32_MIN}, {3.0000000001, 3, 3}, {3.000001, 3, 4}, {-2.9999999999, -3, -3},
      {kNaN, INT32_MIN, INT32_MIN},  {0.5, 0, 1},          {-0.5, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrvZFloorToInt(c.x), c.floor) << c.x;
    EXPECT_EQ(OrvZCeilToInt(c.x), c.ceil) << c.x;
  }
}

}  // namespace
