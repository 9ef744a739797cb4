#include "OrvBasicLibs/OrvZ/OrvZPixelLine.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Px = std::array<uint8_t, 4>;

struct MixCase {
  const char* name;
  int32_t selector;
  Px expected;
};

class OrvZMixPixelsByMaskTest : public ::testing::TestWithParam<MixCase> {};

// Source 255s over destination 0s; mask alpha 255, channel bytes 255, 51, 0: the colour weights are
// 255, 51 and 0, so blue becomes 255, green 51, red stays; the alpha is mixed by 255.
TEST_P(OrvZMixPixelsByMaskTest, SelectedBytesMixByTheirWeight) {
  const MixCase& c = GetParam();
  const Px source{255, 255, 255, 255};
  Px d{0, 0, 0, 0};
  const Px mask{255, 51, 0, 255};
  EXPECT_TRUE(OrvZMixPixelsByMask(source.data(), d.data(), mask.data(), 1, c.selector));
  EXPECT_EQ(d, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Selectors, OrvZMixPixelsByMaskTest,
                         ::testing::Values(MixCase{"All", -1, {255, 51, 0, 255}},
                                           MixCase{"BlueOnly", 0xFF, {255, 0, 0, 0}},
                                           MixCase{"GreenOnly", 0xFF00, {0, 51, 0, 0}},
                                           MixCase{"AlphaOnly", 0x1000000, {0, 0, 0, 255}},
                                           MixCase{"None", 0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrvZPixelLineTest, MixRefusesEmptyOrMissingLines) {
  Px a{}, b{}, m{};
  EXPECT_FALSE(OrvZMixPixelsByMask(a.data(), b.data(), m.data(), 0, -1));
  EXPECT_FALSE(OrvZMixPixelsByMask(nullptr, b.data(), m.data(), 1, -1));
  EXPECT_FALSE(OrvZMixPixelsByMask(a.data(), b.data(), nullptr, 1, -1));
}

TEST(OrvZPixelLineTest, HalfMaskMixesTheFilteredLineHalfway) {
  std::vector<Px> line = {{0, 100, 200, 255}};
  const std::vector<Px> filtered = {{255, 255, 255, 255}};
  const std::vector<Px> mask = {{255, 255, 255, 128}};  // g = 128 for every colour
  OrvZMixLineByMask(line.data(), filtered.data(), mask.data(), 1);
  EXPECT_EQ(line[0], (Px{128 * 255 / 255, (127 * 100 + 128 * 255) / 255, (127 * 200 + 128 * 255) / 255, 255}));
}

TEST(OrvZPixelLineTest, RestoreMaskedChannels) {
  std::vector<Px> target = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  const std::vector<Px> unfiltered = {{9, 9, 9, 9}, {9, 9, 9, 9}};
  const std::vector<Px> mask = {{0, 1, 0, 1}, {1, 1, 1, 0}};
  OrvZRestoreMaskedChannels(target.data(), unfiltered.data(), mask.data(), 2);
  EXPECT_EQ(target[0], (Px{9, 2, 9, 4}));
  EXPECT_EQ(target[1], (Px{5, 6, 7, 9}));
}

TEST(OrvZPixelLineTest, CopyPixelRanges) {
  const std::vector<uint32_t> source = {1, 2, 3, 4, 5, 6};
  std::vector<uint32_t> target(6, 0);
  OrvZCopyPixelRanges(target.data(), source.data(), 2, 4, 6);
  EXPECT_EQ(target, (std::vector<uint32_t>{1, 2, 0, 0, 5, 6}));
}

TEST(OrvZPixelLineTest, ThreeAndFourBytePixels) {
  const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6};
  const std::vector<uint8_t> alpha = {200, 0, 100};
  std::vector<Px> wide = {{0, 0, 0, 7}, {0, 0, 0, 7}};
  OrvZPixel24To32(wide.data(), rgb.data(), 2, nullptr, 0);
  EXPECT_EQ(wide[1], (Px{4, 5, 6, 7}));  // alpha left as it was
  OrvZPixel24To32(wide.data(), rgb.data(), 2, alpha.data(), 2);
  EXPECT_EQ(wide[0], (Px{1, 2, 3, 200}));
  EXPECT_EQ(wide[1], (Px{4, 5, 6, 100}));
  std::vector<uint8_t> narrow(6, 0);
  OrvZPixel32To24(narrow.data(), wide.data(), 2);
  EXPECT_EQ(narrow, rgb);
}

}  // namespace
