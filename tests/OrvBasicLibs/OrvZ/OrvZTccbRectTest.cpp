#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualHandle.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The dense reference covers [-kHalf, kHalf) in both directions: several blocks of every pixel
// size on both sides of 0.
constexpr int32_t kHalf = 200;
constexpr int32_t kSide = 2 * kHalf;

using orvtest::RefusingIO;
using RectImages = orvtest::TccbImages;

// A plain pixel plane beside the image, updated by the same rule the image must follow.
struct Reference {
  int32_t bpp;
  std::vector<uint8_t> pixels;
  uint8_t* At(int32_t x, int32_t y) {
    return pixels.data() + (static_cast<size_t>(y + kHalf) * kSide + (x + kHalf)) * bpp;
  }
};

_ORVZRECT RandomRect(std::mt19937& random) {
  std::uniform_int_distribution<int32_t> origin(-kHalf, kHalf - 1);
  std::uniform_int_distribution<int32_t> extent(1, 170);
  const int32_t left = origin(random);
  const int32_t top = origin(random);
  return {left, top, std::min(left + extent(random), kHalf), std::min(top + extent(random), kHalf)};
}

void WriteAndReadMatchTheReference(int32_t bpp, uint32_t seed) {
  RectImages images;
  std::vector<uint8_t> fill(static_cast<size_t>(bpp));
  for (int32_t i = 0; i < bpp; ++i) fill[i] = static_cast<uint8_t>(0xA0 + i);
  OrvZTccb* image = images.New(bpp, fill);
  ASSERT_NE(image, nullptr);
  Reference ref{bpp, {}};
  ref.pixels.resize(static_cast<size_t>(kSide) * kSide * bpp);
  for (size_t i = 0; i < ref.pixels.size(); ++i) ref.pixels[i] = fill[i % bpp];

  std::mt19937 random(seed);
  for (int round = 0; round < 25; ++round) {
    // An array whose rectangle sits off its origin and may reach past its edges.
    const _ORVZRECT rect = RandomRect(random);
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    const OrvZSize arraySize{std::uniform_int_distribution<int32_t>(1, w + 20)(random),
                             std::uniform_int_distribution<int32_t>(1, h + 20)(random)};
    const int32_t ax = std::uniform_int_distribution<int32_t>(-15, 15)(random);
    const int32_t ay = std::uniform_int_distribution<int32_t>(-15, 15)(random);
    const _ORVZRECT arrayRect{ax, ay, ax + w, ay + h};
    std::vector<uint8_t> array(static_cast<size_t>(arraySize.width) * arraySize.height * bpp);
    for (uint8_t& b : array) b = static_cast<uint8_t>(random());
    ASSERT_EQ(image->WriteRect(rect, arrayRect, array.data(), arraySize), 0);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x) {
        const int32_t px = x - rect.left + ax;
        const int32_t py = y - rect.top + ay;
        if (px < 0 || py < 0 || px >= arraySize.width || py >= arraySize.height) continue;
        std::memcpy(ref.At(x, y), array.data() + (static_cast<size_t>(py) * arraySize.width + px) * bpp, bpp);
      }

    // Read a random rectangle into a sentinel-filled array, also partly outside it.
    const _ORVZRECT readRect = RandomRect(random);
    const int32_t rw = readRect.right - readRect.left;
    const int32_t rh = readRect.bottom - readRect.top;
    const OrvZSize outSize{rw + 3, rh};
    const _ORVZRECT outRect{-2, 1, -2 + rw, 1 + rh};
    std::vector<uint8_t> out(static_cast<size_t>(outSize.width) * outSize.height * bpp, 0x5C);
    ASSERT_EQ(image->ReadRect(readRect, outRect, out.data(), outSize), 0);
    for (int32_t py = 0; py < outSize.height; ++py)
      for (int32_t px = 0; px < outSize.width; ++px) {
        const int32_t x = px - outRect.left + readRect.left;
        const int32_t y = py - outRect.top + readRect.top;
        const uint8_t* got = out.data() + (static_cast<size_t>(py) * outSize.width + px) * bpp;
        const bool inside = x >= readRect.left && x < readRect.right && y >= readRect.top && y < readRect.bottom;
        for (int32_t b = 0; b < bpp; ++b) {
          const uint8_t expected = inside ? ref.At(x, y)[b] : 0x5C;
          ASSERT_EQ(got[b], expected) << "bpp " << bpp << " round " << round << " pixel " << x << "," << y;
        }
      }
  }
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_LT(valid.left, valid.right);
}

TEST(OrvZTccbRectTest, RandomTransfersMatchADenseReference) {
  WriteAndReadMatchTheReference(4, 1);
  WriteAndReadMatchTheReference(8, 2);
  WriteAndReadMatchTheReference(16, 3);
}

TEST(OrvZTccbRectTest, ReadOutsideAllBlocksGivesTheFill) {
  RectImages images;
  OrvZTccb* image = images.New(4, {1, 2, 3, 4});
  std::vector<uint32_t> out(6, 0);
  ASSERT_EQ(image->ReadRect({-100000, 5000, -99997, 5002}, {0, 0, 3, 2}, out.data(), {3, 2}), 0);
  for (uint32_t p : out) EXPECT_EQ(p, 0x04030201u);
}

TEST(OrvZTccbRectTest, WholeBlockAndHalfBlock) {
  RectImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  std::vector<uint32_t> ones(static_cast<size_t>(bw) * bh, 1u);
  ASSERT_EQ(image->WriteRect({0, 0, bw, bh}, {0, 0, bw, bh}, ones.data(), {bw, bh}), 0);
  // Half a block rewritten keeps the other half.
  std::vector<uint32_t> twos(static_cast<size_t>(bw) * bh / 2, 2u);
  ASSERT_EQ(image->WriteRect({0, 0, bw, bh / 2}, {0, 0, bw, bh / 2}, twos.data(), {bw, bh / 2}), 0);
  uint32_t p = 0;
  ASSERT_EQ(image->GetPixel(3, bh / 2 - 1, &p), 0);
  EXPECT_EQ(p, 2u);
  ASSERT_EQ(image->GetPixel(3, bh / 2, &p), 0);
  EXPECT_EQ(p, 1u);
}

TEST(OrvZTccbRectTest, RefusedBlocksEndTheTransferWithoutLocksLeft) {
  RefusingIO io;
  RectImages images(2, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  ASSERT_NE(image, nullptr);
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const OrvZSize size{4 * bw, bh};
  std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height, 9u);
  const _ORVZRECT all{0, 0, size.width, size.height};
  // Four blocks through a pool of two: the third needs an eviction, which cannot be written.
  io.m_refuseWrite = true;
  EXPECT_NE(image->WriteRect(all, all, pixels.data(), size), 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseWrite = false;
  ASSERT_EQ(image->WriteRect(all, all, pixels.data(), size), 0);
  // Now blocks are paged out; reading them back is refused.
  io.m_refuseRead = true;
  std::vector<uint32_t> out(pixels.size(), 0u);
  EXPECT_NE(image->ReadRect(all, all, out.data(), size), 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
  ASSERT_EQ(image->ReadRect(all, all, out.data(), size), 0);
  EXPECT_EQ(out, pixels);
}

TEST(OrvZTccbRectTest, SizeMismatchAndPixelSize) {
  RectImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  std::vector<uint32_t> a(4, 7u);
  EXPECT_EQ(image->ReadRect({0, 0, 2, 2}, {0, 0, 2, 1}, a.data(), {2, 2}), ORVZ_TCCB_SIZE_MISMATCH);
  EXPECT_EQ(image->WriteRect({0, 0, 2, 2}, {0, 0, 1, 2}, a.data(), {2, 2}), ORVZ_TCCB_SIZE_MISMATCH);
  OrvZTccb* narrow = images.New(6, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(narrow->ReadRect({0, 0, 1, 1}, {0, 0, 1, 1}, a.data(), {1, 1}), ORVZ_TCCB_BAD_PIXEL_SIZE);
  EXPECT_EQ(narrow->WriteRect({0, 0, 1, 1}, {0, 0, 1, 1}, a.data(), {1, 1}), ORVZ_TCCB_FAILED);
}

}  // namespace
