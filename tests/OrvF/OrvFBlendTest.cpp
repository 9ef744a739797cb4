#include "OrvF/OrvFBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(OrvFBlendTest, EndWeightsKeepOrReplace) {
  uint8_t pixel[4] = {10, 200, 77, 0x5A};
  OrvFBlendByTable(250, 0, 77, pixel, OrvFGetProductRow(0));
  EXPECT_EQ(pixel[0], 10);
  EXPECT_EQ(pixel[1], 200);
  OrvFBlendByTable(250, 0, 77, pixel, OrvFGetProductRow(255));
  EXPECT_EQ(pixel[0], 250);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 77);
  EXPECT_EQ(pixel[3], 0x5A);
}

// Every weight, old and new value: within one level of the exact mix, never outside 0 .. 255.
TEST(OrvFBlendTest, MixesWithinOneLevel) {
  for (int w = 0; w < 256; ++w) {
    const uint8_t* row = OrvFGetProductRow(w);
    for (int p = 0; p < 256; p += 3)
      for (int n = 0; n < 256; n += 5) {
        uint8_t pixel[4] = {static_cast<uint8_t>(p), 0, 0, 0};
        OrvFBlendByTable(static_cast<uint8_t>(n), 0, 0, pixel, row);
        const double exact = (p * (255.0 - w) + n * w) / 255.0;
        ASSERT_LE(std::fabs(pixel[0] - exact), 1.0) << w << " " << p << " " << n;
      }
  }
}

}  // namespace
