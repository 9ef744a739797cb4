#include "OrvBasicLibs/OrvZ/OrvZPixelRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Each element holds its own coordinates and the buffer tag, so a misplaced pixel names itself.
template <typename T>
std::vector<T> Numbered(OrvZSize size, uint32_t tag) {
  std::vector<T> image(static_cast<size_t>(size.width) * size.height);
  for (int32_t y = 0; y < size.height; ++y)
    for (int32_t x = 0; x < size.width; ++x)
      image[static_cast<size_t>(y) * size.width + x] = static_cast<T>((tag << 16) | (y << 8) | x);
  return image;
}

// The reference: each source pixel inside the rectangle and the source goes to its place relative
// to the point when that place is inside the destination.
template <typename T>
std::vector<T> Expected(const std::vector<T>& source, OrvZSize ss, const _ORVZRECT& r, std::vector<T> dest, OrvZSize ds,
                        _ORVZPOINT p) {
  const int32_t left = std::max(r.left, 0);
  const int32_t top = std::max(r.top, 0);
  for (int32_t y = top; y < std::min(r.bottom, ss.height); ++y)
    for (int32_t x = left; x < std::min(r.right, ss.width); ++x) {
      const int32_t tx = p.x + x - left;
      const int32_t ty = p.y + y - top;
      if (tx >= 0 && ty >= 0 && tx < ds.width && ty < ds.height)
        dest[static_cast<size_t>(ty) * ds.width + tx] = source[static_cast<size_t>(y) * ss.width + x];
    }
  return dest;
}

template <typename T>
void RandomCopiesMatchTheReference(uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> c(-10, 13);
  const OrvZSize ss{9, 7};
  const OrvZSize ds{6, 5};
  const std::vector<T> source = Numbered<T>(ss, 1);
  for (int i = 0; i < 2000; ++i) {
    const _ORVZRECT r{c(random), c(random), c(random), c(random)};
    const _ORVZPOINT p{c(random), c(random)};
    std::vector<T> dest = Numbered<T>(ds, 2);
    const std::vector<T> expected = Expected(source, ss, r, dest, ds, p);
    OrvZPixelRectCopy(source.data(), ss, r, dest.data(), ds, p);
    ASSERT_EQ(dest, expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom << " at " << p.x << ","
                              << p.y;
  }
}

TEST(OrvZPixelRectTest, CopyOf4ByteAnd8BytePixelsMatchesTheReference) {
  RandomCopiesMatchTheReference<uint32_t>(4);
  RandomCopiesMatchTheReference<uint64_t>(8);
}

TEST(OrvZPixelRectTest, AlphaBlendMixesColourAndKeepsDestinationAlpha) {
  // Source: blue 128, green 100, red 0, alpha 128 over blue 0, green 100, red 255, alpha 7.
  const std::vector<uint32_t> source = {0x80006480u, 0x00FFFFFFu};
  std::vector<uint32_t> dest = {0x07FF6400u, 0x11223344u, 0x55667788u};
  // A point left of the destination: the first source pixel falls off, the second lands at 0.
  EXPECT_FALSE(OrvZPixelRectAlphaBlend(source.data(), {2, 1}, {0, 0, 2, 1}, dest.data(), {3, 1}, {-1, 0}));
  EXPECT_EQ(dest[0], 0x07FF6400u);  // alpha 0 source: nothing changes
  EXPECT_FALSE(OrvZPixelRectAlphaBlend(source.data(), {2, 1}, {0, 0, 1, 1}, dest.data(), {3, 1}, {0, 0}));
  const uint8_t* d = reinterpret_cast<const uint8_t*>(&dest[0]);
  EXPECT_EQ(d[0], (0x80 * 128 + 0 * 127) / 255);
  EXPECT_EQ(d[1], (100 * 128 + 100 * 127) / 255);
  EXPECT_EQ(d[2], (0 * 128 + 255 * 127) / 255);
  EXPECT_EQ(d[3], 7);
  EXPECT_EQ(dest[1], 0x11223344u);
}

}  // namespace
