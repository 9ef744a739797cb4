#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Px = std::array<uint8_t, 4>;  // blue, green, red, alpha

// A combine object that writes the byte-wise sum of the two pixels, so its work is visible.
class AddingObject : public OrvZPixelCombineObject {
 public:
  bool Combine(const void* source, void* destination, int32_t count) override {
    if (source == nullptr || destination == nullptr) return false;
    const uint8_t* s = static_cast<const uint8_t*>(source);
    uint8_t* d = static_cast<uint8_t*>(destination);
    for (int32_t i = 0; i < 4 * count; ++i) d[i] = static_cast<uint8_t>(d[i] + s[i]);
    ++calls;
    return true;
  }
  int calls = 0;
};

struct CombineCase {
  const char* name;
  int32_t code;
  std::vector<Px> destination;
  std::vector<Px> source;
  std::vector<Px> expected;
  bool changed;
};

const Px kConstant{9, 8, 7, 6};

class OrvZCombinePixelsTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(OrvZCombinePixelsTest, ResultAndChangedAnswer) {
  const CombineCase& c = GetParam();
  std::vector<Px> d = c.destination;
  AddingObject object;
  const bool changed = OrvZTccbCombinePixels(d.data(), c.source.data(), static_cast<int32_t>(d.size()), c.code, 4,
                                             kConstant.data(), &object);
  EXPECT_EQ(changed, c.changed);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i], c.expected[i]) << "pixel " << i;
}

const std::vector<Px> kDest = {{1, 2, 3, 200}, {4, 5, 6, 100}};
const std::vector<Px> kSrcColour = {{1, 2, 3, 50}, {40, 50, 60, 50}};  // colours: first equal, second not
const std::vector<Px> kEqual = kDest;

INSTANTIATE_TEST_SUITE_P(
    Codes, OrvZCombinePixelsTest,
    ::testing::Values(
        CombineCase{"Colour", 1, kDest, kSrcColour, {{1, 2, 3, 200}, {40, 50, 60, 100}}, true},
        CombineCase{"ColourUnchanged", 1, kDest, {{1, 2, 3, 0}, {4, 5, 6, 0}}, kDest, false},
        CombineCase{"ConstantColour", 4, kDest, kEqual, {{9, 8, 7, 200}, {9, 8, 7, 100}}, true},
        CombineCase{"Alpha", 16, kDest, {{0, 0, 0, 200}, {0, 0, 0, 7}}, {{1, 2, 3, 200}, {4, 5, 6, 7}}, true},
        CombineCase{"AlphaUnchanged", 16, kDest, {{0, 0, 0, 200}, {0, 0, 0, 100}}, kDest, false},
        CombineCase{"Copy", 17, kDest, kSrcColour, kSrcColour, true},
        CombineCase{"CopyOfEqualPixels", 17, kDest, kEqual, kDest, false},
        CombineCase{"UnknownCodeCopies", 1234, kDest, kSrcColour, kSrcColour, true},
        CombineCase{"OverTransparentSource", 51, kDest, {{90, 90, 90, 0}, {90, 90, 90, 0}}, kDest, true},
        CombineCase{"OverOpaqueSource",
                    51,
                    kDest,
                    {{90, 91, 92, 255}, {1, 1, 1, 255}},
                    {{90, 91, 92, 255}, {1, 1, 1, 255}},
                    true},
        CombineCase{"ConstantAlpha", 64, kDest, kEqual, {{1, 2, 3, 6}, {4, 5, 6, 6}}, true},
        CombineCase{"Constant", 68, kDest, kEqual, {kConstant, kConstant}, true},
        CombineCase{"Object", 85, kDest, {{1, 1, 1, 1}, {0, 0, 0, 0}}, {{2, 3, 4, 201}, {4, 5, 6, 100}}, true},
        CombineCase{"MultiplyAlpha", 96, kDest, {{0, 0, 0, 255}, {0, 0, 0, 51}}, {{1, 2, 3, 200}, {4, 5, 6, 20}}, true},
        CombineCase{"MultiplyAlphaOpaqueSource", 96, kDest, {{0, 0, 0, 255}, {0, 0, 0, 255}}, kDest, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrvZCombinePixelsOtherSizesTest, OnlyThePlainCopyWorksOnOtherPixelSizes) {
  const std::vector<uint16_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int32_t code : {1, 4, 16, 51, 64, 68, 85, 96}) {
    std::vector<uint16_t> d(8, 0);
    AddingObject object;
    EXPECT_FALSE(OrvZTccbCombinePixels(d.data(), source.data(), 1, code, 8, nullptr, &object)) << code;
    EXPECT_EQ(d, std::vector<uint16_t>(8, 0)) << code;
    EXPECT_EQ(object.calls, 0);
  }
  std::vector<uint16_t> d(8, 0);
  EXPECT_TRUE(OrvZTccbCombinePixels(d.data(), source.data(), 2, 17, 8, nullptr, nullptr));
  EXPECT_EQ(d, source);
  EXPECT_FALSE(OrvZTccbCombinePixels(d.data(), source.data(), 2, 17, 8, nullptr, nullptr));
}

TEST(OrvZCombinePixelsOtherSizesTest, NullConstantIsZeroAndNullObjectChangesNothing) {
  std::vector<Px> d = kDest;
  EXPECT_TRUE(OrvZTccbCombinePixels(d.data(), kEqual.data(), 2, 68, 4, nullptr, nullptr));
  EXPECT_EQ(d[1], (Px{0, 0, 0, 0}));
  d = kDest;
  EXPECT_FALSE(OrvZTccbCombinePixels(d.data(), kEqual.data(), 2, 85, 4, nullptr, nullptr));
  EXPECT_EQ(d, kDest);
}

// The "over" formula with plain division, as the reference for the record-based blend.
Px OverReference(const Px& s, const Px& d) {
  const uint32_t sa = s[3];
  const uint32_t da = d[3];
  if (sa == 0) return d;
  if (sa == 255 || da == 0) return s;
  Px r = d;
  if (da == 255) {
    for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t>((d[c] * (255 - sa) + s[c] * sa) / 255);
    return r;
  }
  const uint32_t e = 255 * sa + (255 - sa) * da;
  for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t>((s[c] * 255 * sa + d[c] * (255 - sa) * da) / e);
  r[3] = static_cast<uint8_t>(e / 255);
  return r;
}

TEST(OrvZBlendPixelsOverTest, MatchesExactDivisionForRandomPixels) {
  std::mt19937 random(51);
  std::vector<Px> s(4096);
  std::vector<Px> d(4096);
  for (size_t i = 0; i < s.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      s[i][c] = static_cast<uint8_t>(random());
      d[i][c] = static_cast<uint8_t>(random());
    }
  // Runs of equal alphas, as neighbouring pixels have them, and the extreme alphas.
  for (size_t i = 0; i < 512; ++i) s[i][3] = d[i][3] = 128;
  for (size_t i = 512; i < 600; ++i) s[i][3] = static_cast<uint8_t>(i % 2 ? 0 : 255);
  for (size_t i = 600; i < 700; ++i) d[i][3] = static_cast<uint8_t>(i % 2 ? 0 : 255);
  std::vector<Px> expected(d.size());
  for (size_t i = 0; i < d.size(); ++i) expected[i] = OverReference(s[i], d[i]);
  OrvZBlendPixelsOver(s.data(), d.data(), static_cast<int32_t>(d.size()));
  for (size_t i = 0; i < d.size(); ++i) ASSERT_EQ(d[i], expected[i]) << "pixel " << i;
}

TEST(OrvZBlendPixelsOverTest, WhiteOverWhiteStaysWhite) {
  // An exact quotient: a short reciprocal turned 255 into 254 here.
  std::vector<Px> d = {{255, 255, 255, 100}};
  const std::vector<Px> s = {{255, 255, 255, 100}};
  OrvZBlendPixelsOver(s.data(), d.data(), 1);
  EXPECT_EQ(d[0][0], 255);
  EXPECT_EQ(d[0][3], 100 + (155 * 100) / 255);
}

TEST(OrvZAlphaTestsTest, OpaqueAndTransparent) {
  std::vector<Px> p(6, Px{1, 2, 3, 255});
  EXPECT_TRUE(OrvZPixelsAllOpaque(3, 2, p.data()));
  EXPECT_FALSE(OrvZPixelsAllTransparent(3, 2, p.data()));
  p[5][3] = 254;
  EXPECT_FALSE(OrvZPixelsAllOpaque(3, 2, p.data()));
  EXPECT_TRUE(OrvZPixelsAllOpaque(3, 1, p.data()));  // the last pixel is outside
  std::vector<Px> t(4, Px{9, 9, 9, 0});
  EXPECT_TRUE(OrvZPixelsAllTransparent(2, 2, t.data()));
  t[3][3] = 1;
  EXPECT_FALSE(OrvZPixelsAllTransparent(2, 2, t.data()));
}

}  // namespace
