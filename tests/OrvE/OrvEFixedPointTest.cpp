#include "OrvE/OrvEFixedPoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(OrvEFixedPointTest, ToFixed16RoundsAndRefusesValuesWithoutA16Dot16Form) {
  struct Case {
    double v;
    bool ok;
    int32_t expected;
  };
  const Case cases[] = {
      {1.0, true, 65536},          {-0.5, true, -32768}, {1.0 / 131072.0, true, 1},  // exactly half a unit rounds up
      {-1.0 / 131072.0, true, 0},  // floor(x + 0.5): towards +infinity
      {32767.0, true, 2147418112}, {32767.5, false, 7},  {-32768.0, true, INT32_MIN},
      {32768.0, false, 7},         {-32768.5, false, 7}, {std::numeric_limits<double>::quiet_NaN(), false, 7},
  };
  for (const Case& c : cases) {
    int32_t out = 7;
    EXPECT_EQ(OrvE::ToFixed16(out, c.v), c.ok) << c.v;
    EXPECT_EQ(out, c.expected) << c.v;
  }
}

TEST(OrvEFixedPointTest, MatrixIsTransposedWithPerInputOverflowLimits) {
  // Row k is the contribution of input k.
  const double in[3][3] = {{0.5, 2.0, 0.0}, {0.25, -1.0, 0.0}, {0.0, 0.0, 0.0}};
  int32_t out[12] = {};
  OrvE::ToFixedMatrix16(out, in);
  const int32_t coefficients[9] = {32768, 16384, 0, 131072, -65536, 0, 0, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(out[k], coefficients[k]) << k;
  EXPECT_EQ(out[9], 715827882 / 131072);  // input 0: the larger of 0.5 and 2.0 decides
  EXPECT_EQ(out[10], 715827882 / 65536);  // input 1: the magnitude of -1.0
  EXPECT_EQ(out[11], 2147483647);         // input 2 contributes nothing
  // At the limit three products of the largest coefficient stay within 32 bits.
  EXPECT_LE(3LL * out[9] * 131072, static_cast<long long>(INT32_MAX));
}

}  // namespace
