#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using orvtest::DensePlane;
using orvtest::TccbImages;

constexpr int32_t kHalf = 200;
const _ORVZRECT kAll{-kHalf, -kHalf, kHalf, kHalf};

void Randomise(OrvZTccb* image, DensePlane& plane, std::mt19937& random) {
  for (uint8_t& b : plane.pixels) b = static_cast<uint8_t>(random());
  ASSERT_EQ(image->WriteRect(kAll, {0, 0, plane.side, plane.side}, plane.pixels.data(), {plane.side, plane.side}), 0);
}

void ExpectImageIs(OrvZTccb* image, DensePlane& plane) {
  std::vector<uint8_t> got(plane.pixels.size());
  ASSERT_EQ(image->ReadRect(kAll, {0, 0, plane.side, plane.side}, got.data(), {plane.side, plane.side}), 0);
  for (size_t i = 0; i < got.size(); i += 4) {
    ASSERT_EQ(std::memcmp(got.data() + i, plane.pixels.data() + i, 4), 0)
        << "pixel " << static_cast<int64_t>(i / 4 % plane.side) - kHalf << ","
        << static_cast<int64_t>(i / 4 / plane.side) - kHalf;
  }
}

TEST(OrvZTccbTransferTest, ScaledReadsPickTheNearestSourcePixel) {
  TccbImages images;
  std::mt19937 random(3);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  DensePlane plane(4, kHalf, {0, 0, 0, 0});
  Randomise(image, plane, random);
  for (int round = 0; round < 20; ++round) {
    const _ORVZRECT s = orvtest::RandomRectIn(random, kHalf, 300);
    std::uniform_int_distribution<int32_t> size(1, 300);
    const OrvZSize arraySize{size(random), size(random)};
    // Mostly targets at the array's corner; some off it and past its edges.
    const int32_t tx = round % 3 == 0 ? std::uniform_int_distribution<int32_t>(-20, 20)(random) : 0;
    const int32_t ty = round % 3 == 0 ? std::uniform_int_distribution<int32_t>(-20, 20)(random) : 0;
    const _ORVZRECT t{tx, ty, tx + size(random), ty + size(random)};
    std::vector<uint32_t> array(static_cast<size_t>(arraySize.width) * arraySize.height, 0xDEADBEEFu);
    ASSERT_EQ(OrvZTccb::ReadScaledRect(image, s, array.data(), arraySize, t), 0);
    for (int32_t y = 0; y < arraySize.height; ++y)
      for (int32_t x = 0; x < arraySize.width; ++x) {
        const uint32_t got = array[static_cast<size_t>(y) * arraySize.width + x];
        uint32_t expected = 0xDEADBEEFu;
        if (x >= t.left && x < t.right && y >= t.top && y < t.bottom) {
          const int32_t sx = s.left + (x - t.left) * (s.right - s.left) / (t.right - t.left);
          const int32_t sy = s.top + (y - t.top) * (s.bottom - s.top) / (t.bottom - t.top);
          std::memcpy(&expected, plane.At(sx, sy), 4);
        }
        ASSERT_EQ(got, expected) << round << " at " << x << "," << y;
      }
  }
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbTransferTest, DoublingAndHalving) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const uint32_t p = y * 16 + x;
      ASSERT_EQ(image->SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), &p), 0);
    }
  std::vector<uint32_t> big(64);
  ASSERT_EQ(OrvZTccb::ReadScaledRect(image, {0, 0, 4, 4}, big.data(), {8, 8}, {0, 0, 8, 8}), 0);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) EXPECT_EQ(big[y * 8 + x], (y / 2) * 16 + x / 2);
  std::vector<uint32_t> small(16);
  ASSERT_EQ(OrvZTccb::ReadScaledRect(image, {0, 0, 8, 8}, small.data(), {4, 4}, {0, 0, 4, 4}), 0);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(small[y * 4 + x], (2 * y) * 16 + 2 * x);
}

TEST(OrvZTccbTransferTest, MirrorsAndFlipsMatchADenseReference) {
  TccbImages images;
  std::mt19937 random(4);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  DensePlane plane(4, kHalf, {0, 0, 0, 0});
  Randomise(image, plane, random);
  for (int round = 0; round < 12; ++round) {
    const _ORVZRECT r = orvtest::RandomRectIn(random, kHalf, 300);
    const bool mirror = round % 2 == 0;
    ASSERT_EQ(mirror ? OrvZTccb::MirrorRect(image, &r) : OrvZTccb::FlipRect(image, &r), 0);
    const DensePlane before = plane;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) {
        const int32_t fx = mirror ? r.right - 1 - (x - r.left) : x;
        const int32_t fy = mirror ? y : r.bottom - 1 - (y - r.top);
        std::memcpy(plane.At(x, y), const_cast<DensePlane&>(before).At(fx, fy), 4);
      }
    ExpectImageIs(image, plane);
    EXPECT_FALSE(images.AnyLocked());
  }
  // The middle row of an odd height and a one-pixel-wide mirror stay as they are.
  const _ORVZRECT three{5, 5, 9, 8};
  ASSERT_EQ(OrvZTccb::FlipRect(image, &three), 0);
  const _ORVZRECT column{7, -50, 8, 50};
  ASSERT_EQ(OrvZTccb::MirrorRect(image, &column), 0);
  const DensePlane before = plane;
  for (int32_t y = 5; y < 8; ++y)
    for (int32_t x = 5; x < 9; ++x) std::memcpy(plane.At(x, y), const_cast<DensePlane&>(before).At(x, 5 + 7 - y), 4);
  ExpectImageIs(image, plane);
}

TEST(OrvZTccbTransferTest, RgbBuffers) {
  TccbImages images;
  OrvZTccb* narrow = images.New(4, {0, 0, 0, 0});
  const uint8_t pixel[4] = {1, 2, 3, 4};
  ASSERT_EQ(narrow->SetPixel(0, 0, pixel), 0);
  OrvZBuffer<uint8_t> out;
  ASSERT_EQ(OrvZTccb::GetRGBBuffer(narrow, &out, nullptr), 0);
  ASSERT_EQ(out.m_lCount, 3);
  EXPECT_EQ(out.m_pData[0], 3);
  EXPECT_EQ(out.m_pData[1], 2);
  EXPECT_EQ(out.m_pData[2], 1);

  OrvZTccb* wide = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  const uint16_t deep[2][4] = {{0x0102, 0x0304, 0x0506, 0xFFFF}, {0x1112, 0x1314, 0x1516, 0}};
  ASSERT_EQ(wide->SetPixel(-1, 7, deep[0]), 0);
  ASSERT_EQ(wide->SetPixel(0, 7, deep[1]), 0);
  const _ORVZRECT two{-1, 7, 1, 8};
  ASSERT_EQ(OrvZTccb::GetRGBBuffer(wide, &out, &two), 0);
  const uint8_t expected[12] = {0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11};
  ASSERT_EQ(out.m_lCount, 12);
  EXPECT_EQ(std::memcmp(out.m_pData, expected, 12), 0);

  OrvZTccb* twoBytes = images.New(2, {0, 0});
  const _ORVZRECT r{0, 0, 4, 4};
  EXPECT_EQ(OrvZTccb::GetRGBBuffer(twoBytes, &out, &r), -1);
  const _ORVZRECT empty{0, 0, 0, 4};
  EXPECT_EQ(OrvZTccb::GetRGBBuffer(narrow, &out, &empty), -1);
}

TEST(OrvZTccbTransferTest, MirrorAndFlipTakeFourBytePixelsOnly) {
  TccbImages images;
  OrvZTccb* wide = images.New(8, orvtest::FillPattern(8));
  const _ORVZRECT r{0, 0, 4, 4};
  EXPECT_EQ(OrvZTccb::MirrorRect(wide, &r), ORVZ_TCCB_BAD_PIXEL_SIZE);
  EXPECT_EQ(OrvZTccb::FlipRect(wide, &r), ORVZ_TCCB_BAD_PIXEL_SIZE);
  EXPECT_EQ(wide->GetBlockIndex(0, 0), wide->GetFillHandle());
  std::vector<uint32_t> array(16);
  EXPECT_EQ(OrvZTccb::ReadScaledRect(wide, r, array.data(), {4, 4}, r), ORVZ_TCCB_BAD_PIXEL_SIZE);
  // Nothing to do on a new image: no valid rectangle.
  OrvZTccb* narrow = images.New(4, {0, 0, 0, 0});
  EXPECT_EQ(OrvZTccb::MirrorRect(narrow, nullptr), -1);
  EXPECT_EQ(OrvZTccb::FlipRect(narrow, nullptr), -1);
  EXPECT_EQ(OrvZTccb::MirrorRect(nullptr, &r), -1);
}

TEST(OrvZTccbTransferTest, RefusedBlocksAreReportedAndNothingStaysLocked) {
  orvtest::RefusingIO io;
  TccbImages images(3, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const _ORVZRECT r{0, 0, bw, 4 * bh};
  std::vector<uint32_t> pixels(static_cast<size_t>(bw) * 4 * bh);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i);
  ASSERT_EQ(image->WriteRect(r, {0, 0, bw, 4 * bh}, pixels.data(), {bw, 4 * bh}), 0);
  // Most blocks are paged out now, and reading them back is refused.
  io.m_refuseRead = true;
  std::vector<uint32_t> array(static_cast<size_t>(bw) * 4 * bh);
  EXPECT_EQ(OrvZTccb::ReadScaledRect(image, r, array.data(), {bw, 4 * bh}, {0, 0, bw, 4 * bh}), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  EXPECT_EQ(OrvZTccb::MirrorRect(image, &r), -10409);
  EXPECT_FALSE(images.AnyLocked());
  EXPECT_EQ(OrvZTccb::FlipRect(image, &r), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  OrvZBuffer<uint8_t> out;
  EXPECT_EQ(OrvZTccb::GetRGBBuffer(image, &out, &r), -10409);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
  // Nothing was changed by the refused operations.
  ASSERT_EQ(image->ReadRect(r, {0, 0, bw, 4 * bh}, array.data(), {bw, 4 * bh}), 0);
  EXPECT_EQ(array, pixels);
}

TEST(OrvZTccbTransferTest, ConvertFrom64MatchesTheRecordPerPixel) {
  TccbImages images;
  std::mt19937 random(9);
  OrvZTccb* source = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  OrvZTccbConvertLevels levels;
  ASSERT_EQ(levels.SetInputCurve(1.0, 0, 65535, 0, 255), 0);
  const _ORVZRECT all{-150, -90, 170, 130};
  const int32_t w = all.right - all.left;
  const int32_t h = all.bottom - all.top;
  std::vector<uint16_t> deep(static_cast<size_t>(w) * h * 4);
  for (uint16_t& v : deep) v = static_cast<uint16_t>(random());
  ASSERT_EQ(source->WriteRect(all, {0, 0, w, h}, deep.data(), {w, h}), 0);
  for (int round = 0; round < 4; ++round) {
    const bool widen = round % 2 == 1;
    const _ORVZRECT r = orvtest::RandomRectIn(random, 80, 120);
    _ORVZRECT done{1, 1, 1, 1};
    ASSERT_EQ(OrvZTccb::ConvertFrom64(dest, source, r, &levels, widen ? &done : nullptr), 0);
    _ORVZRECT expectedRect = r;
    if (widen) {
      // Whole blocks of both grids (128 x 64 for 8-byte pixels, 128 x 128 for 4-byte ones).
      auto down = [](int32_t v, int32_t n) { return (v >= 0 ? v / n : -((-v + n - 1) / n)) * n; };
      auto up = [&down](int32_t v, int32_t n) { return -down(-v, n); };
      expectedRect = {down(r.left, 128), down(r.top, 128), up(r.right, 128), up(r.bottom, 128)};
      EXPECT_TRUE(done.left == expectedRect.left && done.top == expectedRect.top && done.right == expectedRect.right &&
                  done.bottom == expectedRect.bottom);
    }
    std::vector<uint32_t> got(static_cast<size_t>(w) * h);
    ASSERT_EQ(dest->ReadRect(all, {0, 0, w, h}, got.data(), {w, h}), 0);
    for (int32_t y = expectedRect.top; y < expectedRect.bottom; ++y)
      for (int32_t x = expectedRect.left; x < expectedRect.right; ++x) {
        if (x < all.left || x >= all.right || y < all.top || y >= all.bottom) continue;
        uint8_t bytes[4];
        const size_t i = static_cast<size_t>(y - all.top) * w + (x - all.left);
        ASSERT_EQ(got[i], levels.ConvertPixel64(bytes, deep.data() + i * 4)) << x << "," << y;
      }
  }
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbTransferTest, ConvertFrom64ReportsRefusedBlocks) {
  orvtest::RefusingIO io;
  TccbImages images(3, &io);
  OrvZTccb* source = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  const int32_t bw = source->GetBlockWidth();
  const int32_t bh = source->GetBlockHeight();
  const _ORVZRECT r{0, 0, bw, 4 * bh};
  std::vector<uint64_t> pixels(static_cast<size_t>(bw) * 4 * bh, 0x1000200030004000ull);
  ASSERT_EQ(source->WriteRect(r, {0, 0, bw, 4 * bh}, pixels.data(), {bw, 4 * bh}), 0);
  // The first block rows are paged out, and reading them back is refused.
  io.m_refuseRead = true;
  OrvZTccbConvertLevels levels;
  EXPECT_EQ(OrvZTccb::ConvertFrom64(dest, source, r, &levels, nullptr), -10409);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
}

TEST(OrvZTccbTransferTest, ConvertFrom64Refusals) {
  TccbImages images;
  OrvZTccb* deep = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZTccb* narrow = images.New(4, {0, 0, 0, 0});
  OrvZTccbConvertLevels levels;
  const _ORVZRECT r{0, 0, 8, 8};
  EXPECT_EQ(OrvZTccb::ConvertFrom64(deep, narrow, r, &levels, nullptr), -1);
  EXPECT_EQ(OrvZTccb::ConvertFrom64(narrow, narrow, r, &levels, nullptr), -1);
  EXPECT_EQ(OrvZTccb::ConvertFrom64(narrow, deep, {0, 0, 0, 0}, &levels, nullptr), -1);
  EXPECT_EQ(OrvZTccb::ConvertFrom64(narrow, deep, r, nullptr, nullptr), -1);
}

}  // namespace
