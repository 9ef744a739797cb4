#include "OrvBasicLibs/OrvZ/OrvZColorSoftClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct SoftClipCase {
  const char* what;
  int32_t in[3];  // B, G, R
  int32_t maxValue;
  int32_t strengths[5];  // pass-over, hue high, whiten, luminance, hue low
  int32_t out[3];
};

const SoftClipCase kSoftClipCases[] = {
    {"one negative, luminance and hue", {-100, 5000, 6000}, 65535, {0, 0, 0, 256, 256}, {0, 4983, 5962}},
    {"one negative, luminance alone", {-1000, 3000, 3000}, 65535, {0, 0, 0, 256, 0}, {0, 2706, 2824}},
    {"one negative, luminance and hue, equal others", {-1000, 3000, 3000}, 65535, {0, 0, 0, 256, 256}, {0, 2750, 2751}},
    {"deficit larger than the receiver", {-1000, -2000, 3000}, 65535, {0, 0, 0, 256, 256}, {0, 0, 0}},
    {"hue restoration alone", {-5, 10, 20}, 1000, {0, 0, 0, 0, 256}, {0, 11, 19}},
    {"excess passed on, hue restored", {70000, 30000, 20000}, 65535, {256, 256, 0, 0, 0}, {65535, 31489, 22976}},
    {"excess passed on", {70000, 30000, 20000}, 65535, {256, 0, 0, 0, 0}, {65535, 32232, 22233}},
    {"hue restored after the clamp", {70000, 30000, 20000}, 65535, {0, 256, 0, 0, 0}, {65535, 29504, 20496}},
    {"excess too large: whitening", {70000, 65000, 64000}, 65535, {256, 0, 48, 0, 0}, {65535, 65535, 65535}},
    {"all above, whitening capped at 65535", {80000, 80000, 80000}, 60000, {256, 0, 48, 0, 0}, {65535, 65535, 65535}},
    {"all above, no whitening", {80000, 80000, 80000}, 60000, {256, 0, 0, 0, 0}, {60000, 60000, 60000}},
    {"all negative", {-1, -2, -3}, 255, {256, 256, 48, 256, 256}, {0, 0, 0}},
};

TEST(OrvZColorSoftClipTest, VectorsGiveTheExactIntegers) {
  for (const SoftClipCase& c : kSoftClipCases) {
    int32_t b = c.in[0];
    int32_t g = c.in[1];
    int32_t r = c.in[2];
    OrvZColorSoftClip(b, g, r, c.maxValue, c.strengths[0], c.strengths[1], c.strengths[2], c.strengths[3],
                      c.strengths[4]);
    EXPECT_EQ(b, c.out[0]) << c.what;
    EXPECT_EQ(g, c.out[1]) << c.what;
    EXPECT_EQ(r, c.out[2]) << c.what;
  }
}

TEST(OrvZColorSoftClipTest, TriplesInRangeStayUnchangedWhateverTheStrengths) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int32_t> strength(-10, 512);
  for (int i = 0; i < 5000; ++i) {
    const int32_t maxValue = std::uniform_int_distribution<int32_t>(1, 65535)(rng);
    std::uniform_int_distribution<int32_t> value(0, maxValue);
    const int32_t in[3] = {value(rng), value(rng), value(rng)};
    int32_t b = in[0];
    int32_t g = in[1];
    int32_t r = in[2];
    OrvZColorSoftClip(b, g, r, maxValue, strength(rng), strength(rng), strength(rng), strength(rng), strength(rng));
    ASSERT_EQ(b, in[0]);
    ASSERT_EQ(g, in[1]);
    ASSERT_EQ(r, in[2]);
  }
}

TEST(OrvZColorSoftClipTest, AllStrengthsZeroClampEachChannelOnItsOwn) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int32_t> value(-200000, 200000);
  for (int i = 0; i < 5000; ++i) {
    const int32_t maxValue = 4095;
    const int32_t in[3] = {value(rng), value(rng), value(rng)};
    int32_t b = in[0];
    int32_t g = in[1];
    int32_t r = in[2];
    OrvZColorSoftClip(b, g, r, maxValue, 0, 0, 0, 0, 0);
    ASSERT_EQ(b, std::clamp(in[0], 0, maxValue));
    ASSERT_EQ(g, std::clamp(in[1], 0, maxValue));
    ASSERT_EQ(r, std::clamp(in[2], 0, maxValue));
  }
}

TEST(OrvZColorSoftClipTest, ResultsStayInRangeForAnyInput) {
  // Inputs far outside the range, as a matrix applied to 16-bit pixels produces: every part on,
  // no whitening, so every result lies within 0..maximum.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> value(-1000000, 1000000);
  for (int i = 0; i < 20000; ++i) {
    int32_t t[3] = {value(rng), value(rng), value(rng)};
    OrvZColorSoftClip(t[0], t[1], t[2], 65535, 256, 256, 0, 256, 256);
    for (int32_t v : t) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 65535);
    }
    int32_t w[3] = {value(rng), value(rng), value(rng)};
    OrvZColorSoftClip(w[0], w[1], w[2], 4095, 256, 256, 0, 256, 256);
    for (int32_t v : w) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 4095);
    }
  }
}

}  // namespace
