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
