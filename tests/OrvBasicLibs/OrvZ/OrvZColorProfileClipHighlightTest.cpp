#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include <gtest/gtest.h>

namespace {

struct HighlightCase {
  const char* what;
  int32_t in[3];
  int32_t limit;
  int32_t spread;
  int32_t compression;
  int32_t out[3];
};

const HighlightCase kHighlightCases[] = {
    // Sum 1950 = shares 1000 + 950 + 0; distances to the leader keep 150 : 1100.
    {"one channel above, no spread", {1100, 950, 0}, 1000, 0, 256, {1000, 874, 76}},
    {"all above", {1200, 3000, 1001}, 1000, 128, 256, {1000, 1000, 1000}},
    {"negative channel only raised", {-20, 500, 999}, 1000, 256, 256, {0, 500, 999}},
    {"in range unchanged", {0, 1000, 7}, 1000, 256, 128, {0, 1000, 7}},
    // Channels 1 and 2 equal and largest: channel 2 leads, i = 0, j = 1; W = 2200 - 100 - 1100 =
    // 1000, O = 100 + 1000 + 1000 - 2000 = 100: v0 = (1000*0 + 1000*100)/1000 = 100,
    // v1 = (1000*1000 + 0*100)/1000 = 1000.
    {"channels 1 and 2 equal and largest", {100, 1100, 1100}, 1000, 0, 256, {100, 1000, 1000}},
    // With full spread the excess stays in the sum: shares 1100 + 950 + 0, O = 50, W = 1250:
    // v1 = (1100000 + 150*50)/1250 = 886, v2 = (150000 + 1100*50)/1250 = 164.
    {"full spread", {1100, 950, 0}, 1000, 256, 256, {1000, 886, 164}},
    // Compression to half first: v0 = 1050; W = 1150, O = -50:
    // v1 = (1050000 - 100*50)/1150 = 908, v2 = (100000 - 1050*50)/1150 = 41.
    {"compressed by half", {1100, 950, 0}, 1000, 0, 128, {1000, 908, 41}},
    // Large values take the 64-bit products.
    {"large values", {1100000, 950000, 0}, 1000000, 0, 256, {1000000, 874000, 76000}},
};

TEST(OrvZColorProfileClipHighlightTest, Vectors) {
  for (const HighlightCase& c : kHighlightCases) {
    int32_t v[3] = {c.in[0], c.in[1], c.in[2]};
    OrvZColorProfile::ClipHighlight(v[0], v[1], v[2], c.limit, c.spread, c.compression);
    EXPECT_EQ(v[0], c.out[0]) << c.what;
    EXPECT_EQ(v[1], c.out[1]) << c.what;
    EXPECT_EQ(v[2], c.out[2]) << c.what;
  }
}

}  // namespace
