// Alpha compositing and stamping onto tiled images and 8-bit alpha maps.
#include "OrvBasicLibs/OrvZ/OrvZCoverage.h"
#include "OrvBasicLibs/OrvZ/OrvZMaskStamp.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using orvtest::RefusingIO;
using orvtest::TccbImages;

struct Pixel4 {
  uint8_t b, g, r, a;
  bool operator==(const Pixel4&) const = default;
};

Pixel4 At(OrvZTccb* image, int32_t x, int32_t y) {
  Pixel4 p{};
  EXPECT_EQ(image->GetPixel(x, y, &p), 0);
  return p;
}

void Put(OrvZTccb* image, int32_t x, int32_t y, Pixel4 p) { ASSERT_EQ(image->SetPixel(x, y, &p), 0); }

// A stamp image of w x h pixels from (0, 0), every pixel `p`.
OrvZTccb* Tip(TccbImages& images, int32_t w, int32_t h, Pixel4 p) {
  OrvZTccb* tip = images.New(4, {0, 0, 0, 0});
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) Put(tip, x, y, p);
  tip->m_rcUpdated = {0, 0, w, h};
  return tip;
}

}  // namespace

TEST(OrvZCoverageTest, UnionAndEraseOfCoverages) {
  struct Case {
    uint8_t dest, stamp;
    bool erase;
    uint8_t expected;
  };
  const Case cases[] = {
      {128, 128, false, 192}, {0, 77, false, 77},  {255, 3, false, 255}, {200, 255, true, 0},
      {200, 0, true, 200},    {100, 51, true, 80}, {0, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrvZCoverage::Combine(c.dest, c.stamp, 255, c.erase), c.expected) << int(c.dest) << " " << int(c.stamp);
}

TEST(OrvZTccbStampTest, StampAlphaCoversItsColumnsAndCombinesCoverage) {
  TccbImages images;
  OrvZTccb* dest = images.New(4, {10, 20, 30, 128});
  OrvZTccb* tip = Tip(images, 5, 3, {1, 2, 3, 128});
  Put(tip, 2, 1, {9, 9, 9, 0});  // a hole: that destination pixel stays as it is
  ASSERT_EQ(OrvZTccb::StampAlpha(dest, tip, {10, 20}, 255, 0, nullptr), 0);
  for (int32_t x = 6; x <= 14; ++x) {
    const bool covered = x >= 8 && x <= 12;
    EXPECT_EQ(At(dest, x, 20), covered && x != 10 ? (Pixel4{1, 2, 3, 192}) : (Pixel4{10, 20, 30, 128})) << x;
  }
  EXPECT_EQ(At(dest, 8, 19).a, 192);
  EXPECT_EQ(At(dest, 8, 21).a, 192);
  EXPECT_EQ(At(dest, 8, 22).a, 128);
  EXPECT_EQ(At(dest, 8, 18).a, 128);

  OrvZTccb* eraser = Tip(images, 5, 3, {0, 0, 0, 255});
  ASSERT_EQ(OrvZTccb::StampAlpha(dest, eraser, {10, 20}, 255, 1, nullptr), 0);
  EXPECT_EQ(At(dest, 8, 20).a, 0);
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbStampTest, StampAlphaWithAClipStampsOnlyInsideIt) {
  TccbImages images;
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  OrvZTccb* tip = Tip(images, 6, 6, {0, 0, 0, 255});
  for (int32_t x = 0; x < 6; ++x) Put(tip, x, 4, {static_cast<uint8_t>(x), 0, 0, 255});  // marks stamp columns
  const _ORVZRECT clip{9, 0, 30, 30};
  ASSERT_EQ(OrvZTccb::StampAlpha(dest, tip, {10, 10}, 255, 0, &clip), 0);
  // The stamp spans x 7 .. 12, y 7 .. 12; clipped from column 9, which is the stamp's column 2.
  EXPECT_EQ(At(dest, 8, 10).a, 0);
  EXPECT_EQ(At(dest, 9, 10).a, 255);
  EXPECT_EQ(At(dest, 9, 11).b, 2);
  EXPECT_EQ(At(dest, 12, 11).b, 5);
  EXPECT_EQ(At(dest, 13, 10).a, 0);
  const _ORVZRECT away{100, 100, 110, 110};
  EXPECT_EQ(OrvZTccb::StampAlpha(dest, tip, {10, 10}, 255, 0, &away), -1);
  const _ORVZRECT empty{9, 9, 9, 20};
  EXPECT_EQ(OrvZTccb::StampAlpha(dest, tip, {10, 10}, 255, 0, &empty), -1);
  EXPECT_EQ(OrvZTccb::StampAlpha(nullptr, tip, {10, 10}, 255, 0, nullptr), -1);
  OrvZTccb* wide = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(OrvZTccb::StampAlpha(wide, tip, {10, 10}, 255, 0, nullptr), -10402);
}

TEST(OrvZTccbStampTest, AlphaCompositeMixesOversAndErases) {
  struct Case {
    Pixel4 dest, source;
    uint8_t useOver, erase;
    Pixel4 expected;
  };
  const Case cases[] = {
      // Without the over operator the colours mix by the two alphas and the larger alpha stays.
      {{30, 60, 90, 50},
       {120, 150, 180, 100},
       0,
       0,
       {(120 * 100 + 30 * 50) / 150, (150 * 100 + 60 * 50) / 150, (180 * 100 + 90 * 50) / 150, 100}},
      {{30, 60, 90, 50}, {1, 2, 3, 0}, 0, 0, {30, 60, 90, 50}},
      {{30, 60, 90, 50}, {1, 2, 3, 255}, 0, 0, {1, 2, 3, 255}},
      {{30, 60, 90, 0}, {1, 2, 3, 7}, 1, 0, {1, 2, 3, 7}},
      // Over an opaque blue, half-transparent red.
      {{255, 0, 0, 255}, {0, 0, 255, 128}, 1, 0, {127, 0, 128, 255}},
      // Erase: the source colour, the coverage taken out.
      {{30, 60, 90, 200}, {1, 2, 3, 255}, 0, 1, {1, 2, 3, 0}},
      {{30, 60, 90, 128}, {1, 2, 3, 128}, 0, 1, {1, 2, 3, 64}},
      {{30, 60, 90, 128}, {1, 2, 3, 0}, 0, 1, {30, 60, 90, 128}},
  };
  for (const Case& c : cases) {
    TccbImages images;
    OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
    OrvZTccb* source = images.New(4, {0, 0, 0, 0});
    Put(dest, 7, 5, c.dest);
    Put(source, 2, 3, c.source);
    const _ORVZRECT rect{2, 3, 3, 4};
    const _ORVZPOINT to{7, 5};
    ASSERT_EQ(OrvZTccb::AlphaComposite(dest, source, &rect, c.useOver, &to, c.erase), 0);
    EXPECT_EQ(At(dest, 7, 5), c.expected) << int(c.source.a) << " over " << int(c.dest.a) << " erase " << int(c.erase);
  }
}

TEST(OrvZTccbStampTest, AlphaCompositeDepthsAndNulls) {
  TccbImages images;
  OrvZTccb* d32 = images.New(4, {0, 0, 0, 0});
  OrvZTccb* s64 = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZTccb* d48 = images.New(6, {0, 0, 0, 0, 0, 0});
  const _ORVZRECT rect{0, 0, 1, 1};
  EXPECT_EQ(OrvZTccb::AlphaComposite(d32, s64, &rect, 0, nullptr, 0), -2);
  EXPECT_EQ(OrvZTccb::AlphaComposite(nullptr, s64, &rect, 0, nullptr, 0), -1);
  const uint16_t half[4] = {65535, 0, 1000, 32768};
  ASSERT_EQ(s64->SetPixel(0, 0, half), 0);
  ASSERT_EQ(OrvZTccb::AlphaComposite(d48, s64, &rect, 0, nullptr, 0), 0);
  uint16_t got[3];
  ASSERT_EQ(d48->GetPixel(0, 0, got), 0);
  EXPECT_EQ(got[0], static_cast<uint16_t>(65535u * 32768u / 65535u));
  EXPECT_EQ(got[2], static_cast<uint16_t>(1000u * 32768u / 65535u));
}

TEST(OrvZMaskStampTest, StampsClipsAndLeavesWhatLiesOutside) {
  OrvZBuffer2D<uint8_t> dest, stamp;
  ASSERT_EQ(dest.Create(20, 10), 0);
  ASSERT_EQ(stamp.Create(5, 3), 0);
  for (int32_t y = 0; y < 10; ++y) std::memset(dest.m_rows.m_pData[y].m_pData, 128, 20);
  for (int32_t y = 0; y < 3; ++y) std::memset(stamp.m_rows.m_pData[y].m_pData, 128, 5);
  stamp.m_rows.m_pData[1].m_pData[2] = 0;
  dest.m_rows.m_pData[4].m_pData[1] = 255;
  // Centred on (1, 4): columns -1 .. 3 clipped to 0 .. 3, rows 3 .. 5.
  ASSERT_EQ(OrvZMaskStamp({1, 4}, &stamp, &dest, 255, false), 0);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      uint8_t expected = 128;
      if (x <= 3 && y >= 3 && y <= 5) expected = 192;
      if (x == 1 && y == 4) expected = 255;  // full stays full
      ASSERT_EQ(dest.m_rows.m_pData[y].m_pData[x], expected) << x << "," << y;
    }
  // Erasing around (10, 8): the stamp's hole at its (2, 1) falls on (10, 8) and keeps the value.
  ASSERT_EQ(OrvZMaskStamp({10, 8}, &stamp, &dest, 255, true), 0);
  EXPECT_EQ(dest.m_rows.m_pData[8].m_pData[10], 128);  // the hole
  EXPECT_EQ(dest.m_rows.m_pData[8].m_pData[9], 64);    // 0.502 - 0.502 x 0.502
  EXPECT_EQ(dest.m_rows.m_pData[9].m_pData[12], 64);

  std::vector<uint8_t> before;
  for (int32_t y = 0; y < 10; ++y)
    before.insert(before.end(), dest.m_rows.m_pData[y].m_pData, dest.m_rows.m_pData[y].m_pData + 20);
  EXPECT_EQ(OrvZMaskStamp({-10, 4}, &stamp, &dest, 255, false), 0);
  EXPECT_EQ(OrvZMaskStamp({5, 30}, &stamp, &dest, 255, false), 0);
  std::vector<uint8_t> after;
  for (int32_t y = 0; y < 10; ++y)
    after.insert(after.end(), dest.m_rows.m_pData[y].m_pData, dest.m_rows.m_pData[y].m_pData + 20);
  EXPECT_EQ(after, before);

  OrvZBuffer2D<uint8_t> none;
  EXPECT_EQ(OrvZMaskStamp({1, 1}, &stamp, &none, 255, false), -1);
  EXPECT_EQ(OrvZMaskStamp({1, 1}, nullptr, &dest, 255, false), -1);
  // A row that is not there fails; rows before it keep their new values.
  dest.m_rows.m_pData[6].DeleteFunc();
  EXPECT_EQ(OrvZMaskStamp({15, 5}, &stamp, &dest, 255, false), -1);
  EXPECT_EQ(dest.m_rows.m_pData[4].m_pData[15], 192);
}
