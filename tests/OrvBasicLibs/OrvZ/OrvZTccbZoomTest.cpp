#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using orvtest::TccbImages;

// A plain copy of one rectangle of an image, addressed in image coordinates.
struct Snapshot {
  Snapshot(OrvZTccb* image, const _ORVZRECT& r, int32_t bpp = 4) : rect(r), bytes(bpp) {
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    pixels.resize(static_cast<size_t>(w) * h * bpp);
    EXPECT_EQ(image->ReadRect(r, {0, 0, w, h}, pixels.data(), {w, h}), 0);
  }
  const uint8_t* At(int32_t x, int32_t y) const {
    return pixels.data() + (static_cast<size_t>(y - rect.top) * (rect.right - rect.left) + (x - rect.left)) * bytes;
  }
  _ORVZRECT rect;
  int32_t bytes;
  std::vector<uint8_t> pixels;
};

void FillRandom(OrvZTccb* image, const _ORVZRECT& r, uint32_t seed) {
  std::mt19937 random(seed);
  const int32_t w = r.right - r.left;
  const int32_t h = r.bottom - r.top;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * image->GetBytesPerPixel());
  for (uint8_t& b : pixels) b = static_cast<uint8_t>(random());
  ASSERT_EQ(image->WriteRect(r, {0, 0, w, h}, pixels.data(), {w, h}), 0);
}

// Every pixel of `area` in `after` is the pixel `expected` names in `before`, or, where it names
// none, unchanged from `unchanged`.
using Mapping = std::function<bool(int32_t x, int32_t y, _ORVZPOINT* from)>;
void ExpectMapped(const Snapshot& after, const Snapshot& before, const Snapshot& unchanged, const Mapping& expected) {
  for (int32_t y = after.rect.top; y < after.rect.bottom; ++y)
    for (int32_t x = after.rect.left; x < after.rect.right; ++x) {
      _ORVZPOINT from{};
      const uint8_t* want = expected(x, y, &from) ? before.At(from.x, from.y) : unchanged.At(x, y);
      ASSERT_EQ(std::memcmp(after.At(x, y), want, after.bytes), 0) << "pixel " << x << "," << y;
    }
}

TEST(OrvZTccbZoomTest, RotateCopyTurnsClockwiseByQuarterTurns) {
  struct Case {
    int32_t angle;
    int32_t bpp;
  };
  // The 8-byte case shows the line buffer holds a line of the images' own pixel size.
  for (const Case c : {Case{90, 4}, Case{180, 4}, Case{-180, 4}, Case{270, 4}, Case{-90, 4}, Case{90, 8}}) {
    SCOPED_TRACE(c.angle);
    TccbImages images;
    OrvZTccb* source = images.New(c.bpp, std::vector<uint8_t>(c.bpp, 0));
    OrvZTccb* dest = images.New(c.bpp, std::vector<uint8_t>(c.bpp, 7));
    const _ORVZRECT s{-30, 20, 150, 90};  // 180 x 70, across block edges
    const int32_t w = 180;
    const int32_t h = 70;
    FillRandom(source, s, 11);
    const _ORVZPOINT o{100, -10};
    ASSERT_EQ(OrvZTccb::RotateCopy(dest, source, c.angle, &s, &o), 0);
    EXPECT_FALSE(images.AnyLocked());
    const bool quarter = c.angle == 90 || c.angle == 270 || c.angle == -90;
    const _ORVZRECT d{o.x, o.y, o.x + (quarter ? h : w), o.y + (quarter ? w : h)};
    _ORVZRECT valid{};
    dest->GetValidRect(&valid);
    EXPECT_EQ(std::memcmp(&valid, &d, sizeof d), 0);
    const Snapshot before(source, s, c.bpp);
    const _ORVZRECT around{d.left - 2, d.top - 2, d.right + 2, d.bottom + 2};
    const Snapshot after(dest, around, c.bpp);
    const std::vector<uint8_t> fill(
        static_cast<size_t>(around.right - around.left) * (around.bottom - around.top) * c.bpp, 7);
    Snapshot blank = after;
    blank.pixels = fill;
    ExpectMapped(after, before, blank, [&](int32_t x, int32_t y, _ORVZPOINT* from) {
      if (x < d.left || x >= d.right || y < d.top || y >= d.bottom) return false;
      const int32_t dx = x - d.left;
      const int32_t dy = y - d.top;
      if (c.angle == 90)
        *from = {s.left + dy, s.top + (h - 1 - dx)};
      else if (quarter)
        *from = {s.left + (w - 1 - dy), s.top + dx};
      else
        *from = {s.left + (w - 1 - dx), s.top + (h - 1 - dy)};
      return true;
    });
    if (c.angle == 90) {
      // The source's top-left pixel lands in the destination's top-right corner.
      EXPECT_EQ(std::memcmp(after.At(d.right - 1, d.top), before.At(s.left, s.top), c.bpp), 0);
    }
  }
}

TEST(OrvZTccbZoomTest, RotateCopyRefusesOtherAnglesAndMixedPixelSizes) {
  TccbImages images;
  OrvZTccb* source = images.New(4, {0, 0, 0, 0});
  OrvZTccb* dest = images.New(4, {1, 2, 3, 4});
  OrvZTccb* wide = images.New(8, std::vector<uint8_t>(8, 0));
  const _ORVZRECT s{0, 0, 40, 30};
  FillRandom(source, s, 5);
  for (int32_t angle : {45, 0, 360, 91}) EXPECT_EQ(OrvZTccb::RotateCopy(dest, source, angle, &s, nullptr), -1) << angle;
  EXPECT_EQ(OrvZTccb::RotateCopy(wide, source, 90, &s, nullptr), -1);
  _ORVZRECT valid{};
  dest->GetValidRect(&valid);
  EXPECT_TRUE(OrvZRectIsEmpty(valid));
  const Snapshot after(dest, {0, 0, 40, 40});
  for (size_t i = 0; i < after.pixels.size(); i += 4) ASSERT_EQ(after.pixels[i + 3], 4) << i / 4;
  wide->GetValidRect(&valid);
  EXPECT_TRUE(OrvZRectIsEmpty(valid));
}

OrvZDispTransform Transform(double scale, double offsetX, double offsetY) {
  OrvZDispTransform t;
  t.zoomX = t.zoomY = scale;
  t.offsetX = offsetX;
  t.offsetY = offsetY;
  t.SetZoom();
  t.SetOffset();
  return t;
}

TEST(OrvZTccbZoomTest, ZoomCopiesSampleTheNearestSourcePixel) {
  struct Case {
    const char* name;
    double scale;
    double ox, oy;
    int32_t mode;
    // The source pixel a destination pixel shows.
    _ORVZPOINT (*from)(int32_t x, int32_t y);
  };
  const Case cases[] = {
      // 1:1 with offsets: a plain copy of the rectangle moved back by the offsets.
      {"offsets", 1.0, 5, -3, 0,
       [](int32_t x, int32_t y) {
         return _ORVZPOINT{x - 5, y + 3};
       }},
      {"double", 2.0, 0, 0, 0,
       [](int32_t x, int32_t y) {
         return _ORVZPOINT{x / 2, y / 2};
       }},
      {"half", 0.5, 0, 0, 0,
       [](int32_t x, int32_t y) {
         return _ORVZPOINT{2 * x, 2 * y};
       }},
      {"double offset", 2.0, 10, 4, 0,
       [](int32_t x, int32_t y) {
         return _ORVZPOINT{(x - 10) / 2, (y - 4) / 2};
       }},
      // Mode 1 without a blend object copies too.
      {"half mode 1", 0.5, 0, 0, 1,
       [](int32_t x, int32_t y) {
         return _ORVZPOINT{2 * x, 2 * y};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TccbImages images;
    OrvZTccb* source = images.New(4, {0, 0, 0, 0});
    OrvZTccb* dest = images.New(4, {9, 9, 9, 9});
    const _ORVZRECT all{-20, -20, 300, 300};
    FillRandom(source, all, 17);
    const _ORVZRECT d{20, 10, 150, 140};
    const OrvZDispTransform t = Transform(c.scale, c.ox, c.oy);
    ASSERT_EQ(OrvZTccb::ZoomCopy(source, dest, d, &t, c.mode, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(images.AnyLocked());
    const Snapshot before(source, all);
    const _ORVZRECT around{d.left - 3, d.top - 3, d.right + 3, d.bottom + 3};
    const Snapshot after(dest, around);
    Snapshot blank = after;
    std::fill(blank.pixels.begin(), blank.pixels.end(), uint8_t{9});
    ExpectMapped(after, before, blank, [&](int32_t x, int32_t y, _ORVZPOINT* from) {
      if (x < d.left || x >= d.right || y < d.top || y >= d.bottom) return false;
      *from = c.from(x, y);
      return true;
    });
  }
}

TEST(OrvZTccbZoomTest, ZoomCopyModeRefusesOtherPixelSizesWhenSampling) {
  TccbImages images;
  OrvZTccb* source = images.New(8, std::vector<uint8_t>(8, 0));
  OrvZTccb* dest = images.New(8, std::vector<uint8_t>(8, 0));
  const OrvZDispTransform t = Transform(2.0, 0, 0);
  EXPECT_EQ(OrvZTccb::ZoomCopyMode(source, dest, {0, 0, 10, 10}, &t, 0, 0, nullptr), ORVZ_TCCB_BAD_PIXEL_SIZE);
  EXPECT_EQ(OrvZTccb::ZoomCopyMode(source, dest, {0, 0, 0, 10}, &t, 0, 0, nullptr), 0);
}

// Exact doubling from even corners: every destination pixel (x, y) of D shows source pixel
// (S.left + (x - D.left) / 2, S.top + (y - D.top) / 2), snapped or not.
bool Doubled(const _ORVZRECT& s, const _ORVZRECT& d, int32_t x, int32_t y, _ORVZPOINT* from) {
  if (x < d.left || x >= d.right || y < d.top || y >= d.bottom) return false;
  *from = {s.left + (x - d.left) / 2, s.top + (y - d.top) / 2};
  return true;
}

TEST(OrvZTccbZoomTest, StretchRectWritesOnlyInsideTheDestinationRectangle) {
  for (const bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    TccbImages images;
    OrvZTccb* source = images.New(4, {0, 0, 0, 0});
    OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
    const _ORVZRECT s{3, 5, 103, 85};
    FillRandom(source, {0, 0, 300, 300}, 23);
    // Not on a block boundary, and reaching into the next block column and row.
    const int32_t bw = dest->GetBlockWidth();
    const int32_t bh = dest->GetBlockHeight();
    const _ORVZRECT d{bw - 60, bh - 40, bw - 60 + 200, bh - 40 + 160};
    const _ORVZRECT around{0, 0, 2 * bw, 2 * bh};
    FillRandom(dest, around, 29);
    const Snapshot before(source, {0, 0, 300, 300});
    const Snapshot unchanged(dest, around);
    ASSERT_EQ(OrvZTccb::StretchRect(source, s, dest, d, snap), 0);
    EXPECT_FALSE(images.AnyLocked());
    ExpectMapped(Snapshot(dest, around), before, unchanged,
                 [&](int32_t x, int32_t y, _ORVZPOINT* from) { return Doubled(s, d, x, y, from); });
  }
}

TEST(OrvZTccbZoomTest, StretchRectInPlaceReadsTheSourceAsItWas) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const _ORVZRECT around{0, 0, 400, 400};
  FillRandom(image, around, 31);
  const Snapshot before(image, around);
  // The destination covers the source: rows written early would feed later rows.
  const _ORVZRECT s{10, 20, 110, 100};
  const _ORVZRECT d{10, 20, 210, 180};
  ASSERT_EQ(OrvZTccb::StretchRect(image, s, image, d, true), 0);
  EXPECT_FALSE(images.AnyLocked());
  ExpectMapped(Snapshot(image, around), before, before,
               [&](int32_t x, int32_t y, _ORVZPOINT* from) { return Doubled(s, d, x, y, from); });
}

TEST(OrvZTccbZoomTest, StretchRectRefusesEmptyRectanglesAndOtherPixelSizes) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  OrvZTccb* wide = images.New(8, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(OrvZTccb::StretchRect(image, {0, 0, 0, 10}, wide, {0, 0, 10, 10}, true), -1);
  EXPECT_EQ(OrvZTccb::StretchRect(wide, {0, 0, 10, 10}, image, {50, 50, 60, 50}, true), -1);
  EXPECT_EQ(OrvZTccb::StretchRect(wide, {0, 0, 10, 10}, image, {50, 50, 60, 60}, true), ORVZ_TCCB_BAD_PIXEL_SIZE);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_TRUE(OrvZRectIsEmpty(valid));
}

}  // namespace
