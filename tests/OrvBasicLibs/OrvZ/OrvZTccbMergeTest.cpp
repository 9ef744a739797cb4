#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using orvtest::TccbImages;

bool Same(const _ORVZPIXEL32& a, const _ORVZPIXEL32& b) { return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a; }
bool Same(const _ORVZPIXEL64& a, const _ORVZPIXEL64& b) { return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a; }

TEST(OrvZPixelOverTest, EightBitCases) {
  struct Case {
    _ORVZPIXEL32 bottom, top, expected;
  };
  const Case cases[] = {
      // Over a transparent bottom the top stays itself.
      {{9, 9, 9, 0}, {10, 20, 30, 128}, {10, 20, 30, 128}},
      // Red, half transparent, over opaque blue.
      {{255, 0, 0, 255}, {0, 0, 255, 128}, {127, 0, 128, 255}},
      // Two half-transparent pixels.
      {{0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 191}},
      {{1, 2, 3, 4}, {50, 60, 70, 255}, {50, 60, 70, 255}},
      {{1, 2, 3, 4}, {50, 60, 70, 0}, {1, 2, 3, 4}},
      // Colour weights a x 255 = 25500 and (255 - a) x b = 31000 over their sum.
      {{200, 0, 100, 200}, {0, 200, 100, 100}, {109, 90, 100, 221}},
  };
  for (const Case& c : cases) {
    const _ORVZPIXEL32 got = OrvZPixelOver32(c.bottom, c.top);
    EXPECT_TRUE(Same(got, c.expected)) << int(got.b) << " " << int(got.g) << " " << int(got.r) << " " << int(got.a);
  }
}

TEST(OrvZPixelOverTest, SixteenBitCases) {
  struct Case {
    _ORVZPIXEL64 bottom, top, expected;
  };
  const Case cases[] = {
      {{9, 9, 9, 0}, {10, 20, 30, 32768}, {10, 20, 30, 32768}},
      {{65535, 0, 0, 65535}, {0, 0, 65535, 32768}, {32767, 0, 32768, 65535}},
      // (32768 x 65535 + 32767 x 32768) / 65535 = 49151
      {{0, 0, 0, 32768}, {0, 0, 0, 32768}, {0, 0, 0, 49151}},
      {{1, 2, 3, 4}, {5, 6, 7, 0}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    const _ORVZPIXEL64 got = OrvZPixelOver64(c.bottom, c.top);
    EXPECT_TRUE(Same(got, c.expected)) << got.b << " " << got.g << " " << got.r << " " << got.a;
  }
}

TEST(OrvZTccbMergeTest, SourceOverAcrossBlockBoundariesMatchesTheOperator) {
  TccbImages images;
  OrvZTccb* source = images.New(4, {0, 0, 0, 0});
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  std::mt19937 random(5);
  const int32_t w = 300;
  const int32_t h = 170;
  std::vector<_ORVZPIXEL32> top(static_cast<size_t>(w) * h);
  std::vector<_ORVZPIXEL32> bottom(static_cast<size_t>(w) * h);
  const uint8_t alphas[] = {0, 1, 128, 254, 255};
  for (auto* plane : {&top, &bottom})
    for (_ORVZPIXEL32& p : *plane)
      p = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
           alphas[random() % 5]};
  // Source and destination rectangles off the block grid and off each other.
  const _ORVZRECT s{-77, 31, -77 + w, 31 + h};
  const _ORVZPOINT at{45, -100};
  const _ORVZRECT d{at.x, at.y, at.x + w, at.y + h};
  ASSERT_EQ(source->WriteRect(s, {0, 0, w, h}, top.data(), {w, h}), 0);
  ASSERT_EQ(dest->WriteRect(d, {0, 0, w, h}, bottom.data(), {w, h}), 0);
  ASSERT_EQ(OrvZTccb::MergeImage(dest, source, &s, 1, &at, 0), 0);
  std::vector<_ORVZPIXEL32> got(bottom.size());
  ASSERT_EQ(dest->ReadRect(d, {0, 0, w, h}, got.data(), {w, h}), 0);
  for (size_t i = 0; i < got.size(); ++i) {
    // A transparent source pixel leaves the destination alone, also a transparent one.
    const _ORVZPIXEL32 expected = top[i].a == 0 ? bottom[i] : OrvZPixelOver32(bottom[i], top[i]);
    ASSERT_TRUE(Same(got[i], expected)) << i;
  }
  // Behind: what is there stays on top.
  ASSERT_EQ(dest->WriteRect(d, {0, 0, w, h}, bottom.data(), {w, h}), 0);
  ASSERT_EQ(OrvZTccb::MergeImage(dest, source, &s, 1, &at, 1), 0);
  ASSERT_EQ(dest->ReadRect(d, {0, 0, w, h}, got.data(), {w, h}), 0);
  for (size_t i = 0; i < got.size(); ++i) {
    // A transparent source leaves the destination alone even behind it.
    const _ORVZPIXEL32 expected = top[i].a == 0 ? bottom[i] : OrvZPixelOver32(top[i], bottom[i]);
    ASSERT_TRUE(Same(got[i], expected)) << i;
  }
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbMergeTest, MixingKinds) {
  TccbImages images;
  OrvZTccb* d32 = images.New(4, {0, 0, 0, 0});
  OrvZTccb* s32 = images.New(4, {0, 0, 0, 0});
  // Without over, equal alphas average the colours and keep the alpha.
  const _ORVZPIXEL32 dp{10, 100, 200, 100};
  const _ORVZPIXEL32 sp{30, 50, 0, 100};
  ASSERT_EQ(d32->SetPixel(0, 0, &dp), 0);
  ASSERT_EQ(s32->SetPixel(0, 0, &sp), 0);
  ASSERT_EQ(OrvZTccb::MergeImage(d32, s32, nullptr, 0, nullptr, 0), 0);
  _ORVZPIXEL32 got{};
  ASSERT_EQ(d32->GetPixel(0, 0, &got), 0);
  EXPECT_TRUE(Same(got, {20, 75, 100, 100}));

  // A 64-bit source onto a 48-bit destination mixes by the source alpha.
  OrvZTccb* d48 = images.New(6, {0, 0, 0, 0, 0, 0});
  OrvZTccb* s64 = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  const _ORVZPIXEL48 d48p{1000, 60000, 0};
  const _ORVZPIXEL64 s64p[2] = {{3000, 0, 65535, 16384}, {7, 8, 9, 65535}};
  ASSERT_EQ(d48->SetPixel(0, 0, &d48p), 0);
  ASSERT_EQ(d48->SetPixel(1, 0, &d48p), 0);
  ASSERT_EQ(s64->SetPixel(0, 0, &s64p[0]), 0);
  ASSERT_EQ(s64->SetPixel(1, 0, &s64p[1]), 0);
  ASSERT_EQ(OrvZTccb::MergeImage(d48, s64, nullptr, 0, nullptr, 0), 0);
  _ORVZPIXEL48 g48{};
  ASSERT_EQ(d48->GetPixel(0, 0, &g48), 0);
  EXPECT_EQ(g48.b, (3000u * 16384 + 1000u * 49151) / 65535);
  EXPECT_EQ(g48.g, (60000u * 49151) / 65535);
  EXPECT_EQ(g48.r, (65535u * 16384) / 65535);
  ASSERT_EQ(d48->GetPixel(1, 0, &g48), 0);
  EXPECT_TRUE(g48.b == 7 && g48.g == 8 && g48.r == 9);

  // 64 onto 64 is source over.
  OrvZTccb* d64 = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  const _ORVZPIXEL64 d64p{65535, 0, 0, 65535};
  const _ORVZPIXEL64 s64q{0, 0, 65535, 32768};
  ASSERT_EQ(d64->SetPixel(5, 5, &d64p), 0);
  OrvZTccb* s64b = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(s64b->SetPixel(5, 5, &s64q), 0);
  ASSERT_EQ(OrvZTccb::MergeImage(d64, s64b, nullptr, 0, nullptr, 0), 0);
  _ORVZPIXEL64 g64{};
  ASSERT_EQ(d64->GetPixel(5, 5, &g64), 0);
  EXPECT_TRUE(Same(g64, OrvZPixelOver64(d64p, s64q)));
}

TEST(OrvZTccbMergeTest, DepthAndArgumentFailures) {
  TccbImages images;
  OrvZTccb* d48 = images.New(6, {0, 0, 0, 0, 0, 0});
  OrvZTccb* s32 = images.New(4, {0, 0, 0, 0});
  OrvZTccb* d32 = images.New(4, {0, 0, 0, 0});
  const _ORVZRECT r{0, 0, 4, 4};
  EXPECT_EQ(OrvZTccb::MergeImage(d48, s32, &r, 0, nullptr, 0), -2);
  EXPECT_EQ(OrvZTccb::MergeImage(s32, d48, &r, 0, nullptr, 0), -2);
  EXPECT_EQ(OrvZTccb::MergeImage(nullptr, s32, &r, 0, nullptr, 0), -1);
  // A source with nothing written has no rectangle to open.
  EXPECT_EQ(OrvZTccb::MergeImage(d32, s32, nullptr, 0, nullptr, 0), -1);
  _ORVZRECT valid{};
  d32->GetValidRect(&valid);
  EXPECT_EQ(valid.right, 0);
}

TEST(OrvZTccbMergeTest, ARefusedBlockStopsTheMergeUnlocked) {
  orvtest::RefusingIO io;
  TccbImages images(4, &io);
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  OrvZTccb* source = images.New(4, {0, 0, 0, 0});
  const int32_t bw = dest->GetBlockWidth();
  const int32_t bh = dest->GetBlockHeight();
  const _ORVZRECT r{0, 0, bw, 3 * bh};
  std::vector<uint32_t> pixels(static_cast<size_t>(bw) * 3 * bh, 0x80102030u);
  ASSERT_EQ(dest->WriteRect(r, {0, 0, bw, 3 * bh}, pixels.data(), {bw, 3 * bh}), 0);
  ASSERT_EQ(source->WriteRect(r, {0, 0, bw, 3 * bh}, pixels.data(), {bw, 3 * bh}), 0);
  io.m_refuseRead = true;
  EXPECT_EQ(OrvZTccb::MergeImage(dest, source, &r, 1, nullptr, 0), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
}

}  // namespace
