// Drawing primitives on tiled images, checked against a dense reference plane or against the
// exact pixels each operation must set.
#include "OrvBasicLibs/OrvZ/OrvZLineSegment.h"
#include "OrvBasicLibs/OrvZ/OrvZVector2.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"
#include "tests/support/PamImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvtest::DensePlane;
using orvtest::RefusingIO;
using orvtest::TccbImages;

const std::vector<uint8_t> kClear4{1, 2, 3, 4};

// The pixels of `rect` as 32-bit values, row by row.
std::vector<uint32_t> Read32(OrvZTccb* image, const _ORVZRECT& rect) {
  const OrvZSize size{OrvZRectWidth(rect), OrvZRectHeight(rect)};
  std::vector<uint32_t> out(static_cast<size_t>(size.width) * size.height);
  EXPECT_EQ(image->ReadRect(rect, {0, 0, size.width, size.height}, out.data(), size), 0);
  return out;
}

uint32_t Pixel(OrvZTccb* image, int32_t x, int32_t y) {
  uint32_t p = 0;
  EXPECT_EQ(image->GetPixel(x, y, &p), 0);
  return p;
}

// The set pixels of a 4-byte image inside `rect`: those that differ from the clear colour.
std::set<std::pair<int32_t, int32_t>> Changed(OrvZTccb* image, const _ORVZRECT& rect) {
  uint32_t clear;
  std::memcpy(&clear, kClear4.data(), 4);
  const std::vector<uint32_t> pixels = Read32(image, rect);
  std::set<std::pair<int32_t, int32_t>> set;
  for (int32_t y = rect.top; y < rect.bottom; ++y)
    for (int32_t x = rect.left; x < rect.right; ++x)
      if (pixels[static_cast<size_t>(y - rect.top) * OrvZRectWidth(rect) + (x - rect.left)] != clear)
        set.insert({x, y});
  return set;
}

std::set<std::pair<int32_t, int32_t>> RectPixels(std::initializer_list<_ORVZRECT> rects) {
  std::set<std::pair<int32_t, int32_t>> set;
  for (const _ORVZRECT& r : rects)
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) set.insert({x, y});
  return set;
}

}  // namespace

TEST(OrvZTccbDrawTest, FillRectMatchesAReferencePlaneForEveryPixelSize) {
  for (int32_t bpp : {4, 6, 8}) {
    SCOPED_TRACE(bpp);
    TccbImages images;
    const std::vector<uint8_t> fill = orvtest::FillPattern(bpp);
    OrvZTccb* image = images.New(bpp, fill);
    ASSERT_NE(image, nullptr);
    const int32_t half = image->GetBlockWidth() + 40;
    DensePlane plane(bpp, half, fill);
    std::mt19937 random(static_cast<uint32_t>(bpp));
    for (int round = 0; round < 12; ++round) {
      const _ORVZRECT rect = orvtest::RandomRectIn(random, half, 2 * half);
      std::vector<uint8_t> colour(static_cast<size_t>(bpp));
      for (uint8_t& c : colour) c = static_cast<uint8_t>(random());
      ASSERT_EQ(OrvZTccb::FillRect(image, rect, colour.data()), 0);
      for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x) std::memcpy(plane.At(x, y), colour.data(), bpp);
    }
    std::vector<uint8_t> pixel(static_cast<size_t>(bpp));
    for (int32_t y = -half; y < half; ++y)
      for (int32_t x = -half; x < half; ++x) {
        ASSERT_EQ(image->GetPixel(x, y, pixel.data()), 0);
        ASSERT_EQ(std::memcmp(pixel.data(), plane.At(x, y), bpp), 0) << x << "," << y;
      }
    EXPECT_EQ(OrvZTccb::FillRect(image, {5, 5, 5, 9}, fill.data()), 0);
    EXPECT_FALSE(images.AnyLocked());
  }
  EXPECT_EQ(OrvZTccb::FillRect(nullptr, {0, 0, 1, 1}, kClear4.data()), -1);
}

TEST(OrvZTccbDrawTest, RectFramesOfThicknessOneTwoAndThree) {
  const uint32_t colour = 0xFF102030;
  struct Case {
    int32_t thickness;
    std::set<std::pair<int32_t, int32_t>> expected;
  };
  const Case cases[] = {
      {1, RectPixels({{10, 10, 20, 11}, {10, 19, 20, 20}, {10, 10, 11, 20}, {19, 10, 20, 20}})},
      {2, RectPixels({{10, 10, 20, 12}, {10, 18, 20, 20}, {10, 10, 12, 20}, {18, 10, 20, 20}})},
      {3, RectPixels({{9, 9, 21, 12}, {9, 18, 21, 21}, {9, 9, 12, 21}, {18, 9, 21, 21}})},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    TccbImages images;
    OrvZTccb* image = images.New(4, kClear4);
    OrvZTccb::DrawRectFrame(image, {10, 10, 20, 20}, &colour, c.thickness);
    EXPECT_EQ(Changed(image, {0, 0, 30, 30}), c.expected);
    if (c.thickness == 3) orvtest::WritePam("frame3", Read32(image, {0, 0, 30, 30}), 30, 30);
  }
}

TEST(OrvZTccbDrawTest, BevelFrameGivesTheSharedCornersToTheTopLeftColour) {
  TccbImages images;
  OrvZTccb* image = images.New(4, kClear4);
  const uint32_t light = 0xFFEEEEEE, dark = 0xFF222222;
  OrvZTccb::DrawBevelFrame(image, {10, 10, 20, 20}, &light, &dark, 2);
  EXPECT_EQ(Pixel(image, 19, 10), light);
  EXPECT_EQ(Pixel(image, 10, 19), light);
  EXPECT_EQ(Pixel(image, 11, 11), light);
  EXPECT_EQ(Pixel(image, 19, 19), dark);
  EXPECT_EQ(Pixel(image, 18, 12), dark);
  EXPECT_EQ(Changed(image, {0, 0, 30, 30}).size(), 100u - 36u);
}

TEST(OrvZTccbDrawTest, LinesSetTheWalkedPixels) {
  struct Case {
    _ORVZPOINT from, to;
    std::set<std::pair<int32_t, int32_t>> expected;
  };
  const Case cases[] = {
      {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {{3, 1}, {0, 0}, {{3, 1}, {2, 1}, {1, 1}, {0, 0}}},
      {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
      {{-2, 4}, {2, 0}, {{-2, 4}, {-1, 3}, {0, 2}, {1, 1}, {2, 0}}},
  };
  const uint8_t colour[4] = {9, 8, 7, 255};
  for (const Case& c : cases) {
    TccbImages images;
    OrvZTccb* image = images.New(4, kClear4);
    OrvZTccb::DrawLine(image, c.from, c.to, colour);
    EXPECT_EQ(Changed(image, {-8, -8, 8, 8}), c.expected) << c.from.x << "," << c.from.y;
  }
}

TEST(OrvZTccbDrawTest, LineColourBytesBecomeHighBytesOfWideChannels) {
  TccbImages images;
  OrvZTccb* wide = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZTccb* rgb = images.New(6, {0, 0, 0, 0, 0, 0});
  const uint8_t colour[4] = {0x12, 0x34, 0x56, 0xFF};
  OrvZTccb::DrawLine(wide, {0, 0}, {0, 0}, colour);
  OrvZTccb::DrawLine(rgb, {0, 0}, {0, 0}, colour);
  uint16_t p8[4], p6[3];
  ASSERT_EQ(wide->GetPixel(0, 0, p8), 0);
  ASSERT_EQ(rgb->GetPixel(0, 0, p6), 0);
  EXPECT_EQ(p8[0], 0x1200);
  EXPECT_EQ(p8[2], 0x5600);
  EXPECT_EQ(p8[3], 0xFF00);
  EXPECT_EQ(p6[1], 0x3400);
}

TEST(OrvZTccbDrawTest, TinyTextDrawsGlyphsLineFeedsAndSkipsLowerCase) {
  TccbImages images;
  OrvZTccb* image = images.New(4, kClear4);
  const uint32_t ink = 0xFF000000;
  ASSERT_EQ(OrvZTccb::DrawTinyText(image, 2, 3, "A\nB", &ink), 0);
  ASSERT_EQ(OrvZTccb::DrawTinyText(image, 20, 3, "aZ", &ink), 0);
  // Rows of A (0x6 0x6 0x9 0xF 0x9) at (2, 3), of B (E 9 E 9 E) at (2, 9), of Z (F 2 2 4 F) at (25, 3).
  const char* a[] = {".XX.", ".XX.", "X..X", "XXXX", "X..X"};
  const char* b[] = {"XXX.", "X..X", "XXX.", "X..X", "XXX."};
  const char* z[] = {"XXXX", "..X.", "..X.", ".X..", "XXXX"};
  std::set<std::pair<int32_t, int32_t>> expected;
  auto add = [&](const char* const* rows, int32_t x, int32_t y) {
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t k = 0; k < 4; ++k)
        if (rows[r][k] == 'X') expected.insert({x + k, y + r});
  };
  add(a, 2, 3);
  add(b, 2, 9);
  add(z, 25, 3);
  EXPECT_EQ(Changed(image, {0, 0, 40, 20}), expected);
  orvtest::WritePam("tinytext", Read32(image, {0, 0, 40, 20}), 40, 20);
  EXPECT_EQ(OrvZTccb::DrawTinyText(nullptr, 0, 0, "A", &ink), -1);
}

TEST(OrvZTccbDrawTest, FillSpanAcrossThreeBlocksFillsOneRowAndExtendsTheUpdateByIt) {
  TccbImages images;
  OrvZTccb* image = images.New(4, kClear4);
  const int32_t bw = image->GetBlockWidth();
  const uint32_t colour = 0x80FF8000;
  image->m_rcUpdated = {0, 0, 1, 1};
  const _ORVZPOINT start{bw - 3, 7};
  const int32_t count = bw + 6;
  ASSERT_EQ(OrvZTccb::FillSpan(image, start, count, &colour), 0);
  const _ORVZRECT around{start.x - 2, 5, start.x + count + 2, 10};
  const std::set<std::pair<int32_t, int32_t>> expected = RectPixels({{start.x, 7, start.x + count, 8}});
  EXPECT_EQ(Changed(image, around), expected);
  EXPECT_EQ(Pixel(image, bw + 10, 7), colour);
  _ORVZRECT valid;
  image->GetValidRect(&valid);
  EXPECT_EQ(valid.left, 0);
  EXPECT_EQ(valid.top, 0);
  EXPECT_EQ(valid.right, start.x + count);
  EXPECT_EQ(valid.bottom, 8);
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbDrawTest, FillSpanRefusesOtherPixelSizesAndLeavesNoLockOnFailure) {
  {
    TccbImages images;
    OrvZTccb* wide = images.New(8, {1, 2, 3, 4, 5, 6, 7, 8});
    const uint32_t colour = 0xFFFFFFFF;
    EXPECT_EQ(OrvZTccb::FillSpan(wide, {0, 0}, 10, &colour), -10402);
    uint8_t p[8];
    ASSERT_EQ(wide->GetPixel(0, 0, p), 0);
    EXPECT_EQ(p[0], 1);
  }
  RefusingIO io;
  TccbImages images(2, &io);
  OrvZTccb* image = images.New(4, kClear4);
  const int32_t bw = image->GetBlockWidth();
  const uint32_t colour = 0xFF00FF00;
  // Four blocks through a pool of two: the third needs an eviction, which cannot be written.
  io.m_refuseWrite = true;
  const int16_t status = OrvZTccb::FillSpan(image, {0, 0}, 4 * bw, &colour);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseWrite = false;
  _ORVZRECT valid;
  image->GetValidRect(&valid);
  EXPECT_NE(valid.right, 4 * bw);  // a failed run does not claim its pixels
  EXPECT_EQ(OrvZTccb::FillSpan(image, {0, 0}, 4 * bw, &colour), 0);
  EXPECT_EQ(Pixel(image, 4 * bw - 1, 0), colour);
}

TEST(OrvZTccbDrawTest, WideLinePaintsEachPixelOnceLikeASingleStamp) {
  TccbImages images;
  OrvZTccb* line = images.New(4, {0, 0, 0, 255});
  OrvZTccb* single = images.New(4, {0, 0, 0, 255});
  const uint32_t colour = 0x80FFFFFF;  // half-transparent white: a second paint would show
  OrvZTccb::DrawWideLine(line, _ORVZPOINT{10, 10}, _ORVZPOINT{30, 10}, colour, 3.0);
  OrvZLineSegment pen{10, 10, 30, 10, OrvZLineSegment::kEndsMatter, 0, 10, 0, 0};
  ASSERT_EQ(single->DrawPenPoint({20, 10}, &pen, colour, 3.0, nullptr), 0);
  for (int32_t y = 7; y <= 13; ++y) EXPECT_EQ(Pixel(line, 20, y), Pixel(single, 20, y)) << y;
  // The start and end pixels too: the first walked stamp repeats the start and adds nothing.
  EXPECT_EQ(Pixel(line, 10, 10), Pixel(single, 20, 10));
  EXPECT_EQ(Pixel(line, 30, 10), Pixel(single, 20, 10));
  EXPECT_NE(Pixel(line, 20, 11), 0xFF000000u);
  EXPECT_EQ(Pixel(line, 20, 13), 0xFF000000u);
  orvtest::WritePam("wideline", Read32(line, {0, 0, 40, 20}), 40, 20);
}

TEST(OrvZVector2Test, NormalizeScalesToUnitLength) {
  struct Case {
    _ORVZVECTOR2 in, out;
  };
  const Case cases[] = {
      {{3, 4}, {0.6, 0.8}},  {{-5, 0}, {-1, 0}}, {{0, 0}, {0, 0}}, {{1e-300, 1e-300}, {std::sqrt(0.5), std::sqrt(0.5)}},
      {{1e-320, 0}, {1, 0}},  // a subnormal length whose reciprocal would overflow
  };
  for (const Case& c : cases) {
    _ORVZVECTOR2 v = c.in;
    OrvZVector2::Normalize(v);
    EXPECT_NEAR(v.x, c.out.x, 1e-12) << c.in.x;
    EXPECT_NEAR(v.y, c.out.y, 1e-12) << c.in.x;
  }
  _ORVZVECTOR2 nan{std::numeric_limits<double>::quiet_NaN(), 1};
  OrvZVector2::Normalize(nan);
  EXPECT_TRUE(std::isnan(nan.x) && std::isnan(nan.y));
}
