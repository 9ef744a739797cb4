#include "OrvBasicLibs/OrvZ/OrvZCopyRect128.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Each pixel carries its own coordinates, so a misplaced copy shows which pixel went where.
std::vector<_ORVZPIXEL128> Numbered(int32_t width, int32_t height, uint32_t tag) {
  std::vector<_ORVZPIXEL128> image(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      image[static_cast<size_t>(y) * width + x] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), tag, 7};
  return image;
}

bool Same(const _ORVZPIXEL128& a, const _ORVZPIXEL128& b) {
  return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

// The reference: every source pixel inside both the rectangle and the source goes to its own place
// relative to the origin when that place is inside the destination.
std::vector<_ORVZPIXEL128> Expected(const std::vector<_ORVZPIXEL128>& source, int32_t sw, int32_t sh,
                                    const _ORVZRECT& r, std::vector<_ORVZPIXEL128> dest, int32_t dw, int32_t dh,
                                    int32_t ox, int32_t oy) {
  const int32_t left = std::max(r.left, 0);
  const int32_t top = std::max(r.top, 0);
  for (int32_t y = top; y < std::min(r.bottom, sh); ++y)
    for (int32_t x = left; x < std::min(r.right, sw); ++x) {
      const int32_t tx = ox + (x - left);
      const int32_t ty = oy + (y - top);
      if (tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
      dest[static_cast<size_t>(ty) * dw + tx] = source[static_cast<size_t>(y) * sw + x];
    }
  return dest;
}

void ExpectCopy(const _ORVZRECT& r, int32_t ox, int32_t oy) {
  const int32_t sw = 9, sh = 7, dw = 6, dh = 5;
  const std::vector<_ORVZPIXEL128> source = Numbered(sw, sh, 1);
  std::vector<_ORVZPIXEL128> dest = Numbered(dw, dh, 2);
  const std::vector<_ORVZPIXEL128> expected = Expected(source, sw, sh, r, dest, dw, dh, ox, oy);
  OrvZCopyRect128(source.data(), sw, sh, r, dest.data(), dw, dh, ox, oy);
  for (size_t i = 0; i < dest.size(); ++i)
    ASSERT_TRUE(Same(dest[i], expected[i]))
        << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " origin " << ox << "," << oy
        << " pixel " << i % dw << "," << i / dw << " holds " << dest[i].b << "," << dest[i].g << " tag " << dest[i].r;
}

TEST(OrvZCopyRect128Test, NegativeOriginSkipsTheClippedPartInTheSource) {
  // Source pixel (3, 2) lies at origin + (1, 1) = (0, 0); (2, 1) falls off the destination.
  const std::vector<_ORVZPIXEL128> source = Numbered(9, 7, 1);
  std::vector<_ORVZPIXEL128> dest = Numbered(6, 5, 2);
  OrvZCopyRect128(source.data(), 9, 7, {2, 1, 6, 4}, dest.data(), 6, 5, -1, -1);
  EXPECT_EQ(dest[0].b, 3u);
  EXPECT_EQ(dest[0].g, 2u);
  EXPECT_EQ(dest[0].r, 1u);
  EXPECT_EQ(dest[1 * 6 + 2].b, 5u);  // last copied: source (5, 3)
  EXPECT_EQ(dest[1 * 6 + 2].g, 3u);
  EXPECT_EQ(dest[1 * 6 + 3].r, 2u);  // beyond the rectangle: untouched
  EXPECT_EQ(dest[2 * 6 + 0].r, 2u);
}

TEST(OrvZCopyRect128Test, PartlyOutsideAndWhollyOutside) {
  ExpectCopy({-2, -3, 4, 3}, 1, 1);  // only the inside part of the source
  ExpectCopy({9, 0, 12, 3}, 0, 0);   // right of the source: nothing
  ExpectCopy({0, -5, 3, 0}, 0, 0);   // above the source: nothing
  ExpectCopy({0, 0, 9, 7}, 6, 0);    // origin past the destination: nothing
}

TEST(OrvZCopyRect128Test, RandomRectanglesAndOriginsMatchTheReference) {
  std::mt19937 random(116);
  std::uniform_int_distribution<int32_t> coordinate(-12, 14);
  for (int i = 0; i < 3000; ++i) {
    const _ORVZRECT r{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    ExpectCopy(r, coordinate(random), coordinate(random));
    if (HasFatalFailure()) return;
  }
}

TEST(OrvZCopyRect128Test, OverlappingWithinOneBuffer) {
  for (int32_t ox : {-2, 0, 1, 3})
    for (int32_t oy : {-1, 0, 1, 2}) {
      std::vector<_ORVZPIXEL128> image = Numbered(8, 6, 1);
      const std::vector<_ORVZPIXEL128> expected = Expected(image, 8, 6, {1, 1, 6, 5}, image, 8, 6, ox, oy);
      OrvZCopyRect128(image.data(), 8, 6, {1, 1, 6, 5}, image.data(), 8, 6, ox, oy);
      for (size_t p = 0; p < image.size(); ++p) ASSERT_TRUE(Same(image[p], expected[p])) << ox << "," << oy << " " << p;
    }
}

}  // namespace
