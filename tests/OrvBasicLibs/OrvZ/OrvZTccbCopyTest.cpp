#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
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

enum class Op { kCopy, kBlend, kComposite, kLines };

// Fills the image and its plane with random pixels whose alphas include 0 and 255.
void Randomise(OrvZTccb* image, DensePlane& plane, std::mt19937& random) {
  for (size_t i = 0; i < plane.pixels.size(); ++i) {
    plane.pixels[i] = static_cast<uint8_t>(random());
    if (plane.bpp == 4 && i % 4 == 3 && (random() & 3) == 0) plane.pixels[i] = (random() & 1) ? 255 : 0;
  }
  // Through the line accessor, which takes every pixel size.
  OrvZTccbPixelsIO writer;
  ASSERT_EQ(writer.Open(image, 1, true, &kAll), 0);
  for (int32_t y = -kHalf; y < kHalf; ++y) ASSERT_EQ(writer.WriteLine(plane.At(-kHalf, y)), 0);
  ASSERT_EQ(writer.Close(nullptr), 0);
}

// What the operation makes of one destination pixel.
void Apply(Op op, const uint8_t* s, uint8_t* d, int32_t bpp) {
  switch (op) {
    case Op::kCopy:
    case Op::kLines:
      std::memcpy(d, s, bpp);
      break;
    case Op::kBlend:
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
      break;
    case Op::kComposite:
      OrvZBlendPixelsOver(s, d, 1);
      break;
  }
}

int16_t Run(Op op, OrvZTccb* source, const _ORVZRECT& s, OrvZTccb* dest, const _ORVZPOINT& at) {
  switch (op) {
    case Op::kCopy:
      return OrvZTccb::CopyRect(source, s, dest, at, nullptr);
    case Op::kBlend:
      return OrvZTccb::CopyRectEx(source, s, dest, at, 1, 1, nullptr);
    case Op::kComposite:
      return OrvZTccb::CopyRectEx(source, s, dest, at, 2, 1, nullptr);
    default:
      return OrvZTccb::CopyRectLines(source, s, at, dest);
  }
}

void ExpectImageIs(OrvZTccb* image, DensePlane& plane, const char* what) {
  std::vector<uint8_t> got(plane.pixels.size());
  OrvZTccbPixelsIO reader;
  ASSERT_EQ(reader.Open(image, 1, false, &kAll), 0);
  for (int32_t y = 0; y < plane.side; ++y)
    ASSERT_EQ(reader.ReadLine(got.data() + static_cast<size_t>(y) * plane.side * plane.bpp), 0);
  for (size_t i = 0; i < got.size(); i += plane.bpp) {
    ASSERT_EQ(std::memcmp(got.data() + i, plane.pixels.data() + i, plane.bpp), 0)
        << what << " pixel " << static_cast<int64_t>(i / plane.bpp % plane.side) - kHalf << ","
        << static_cast<int64_t>(i / plane.bpp / plane.side) - kHalf;
  }
}

// Random rectangles between two images, and within one image (often overlapping), against planes.
void MatchesThePlanes(Op op, int32_t bpp, uint32_t seed) {
  TccbImages images;
  std::mt19937 random(seed);
  const std::vector<uint8_t> fill = orvtest::FillPattern(bpp);
  OrvZTccb* a = images.New(bpp, fill);
  OrvZTccb* b = images.New(bpp, fill);
  DensePlane pa(bpp, kHalf, fill);
  DensePlane pb(bpp, kHalf, fill);
  Randomise(a, pa, random);
  Randomise(b, pb, random);
  for (int round = 0; round < 10; ++round) {
    const bool inPlace = round % 2 == 1;
    _ORVZRECT s = orvtest::RandomRectIn(random, kHalf, 260);
    // Every fourth in place: a target more than a block row below a tall source.
    if (round % 4 == 3) s = {-190, -200, -190 + 150 + round, 40};
    const int32_t w = s.right - s.left;
    const int32_t h = s.bottom - s.top;
    // In place, move so that the rectangles overlap, by less or more than a block row.
    const int32_t reach = inPlace ? (round % 4 == 1 ? 40 : 180) : 2 * kHalf;
    std::uniform_int_distribution<int32_t> shift(-reach, reach);
    _ORVZPOINT at{std::clamp(s.left + shift(random), -kHalf, kHalf - w),
                  std::clamp(s.top + shift(random), -kHalf, kHalf - h)};
    if (round % 4 == 3) at = {s.left + 3, s.top + 150};
    OrvZTccb* dest = inPlace ? a : b;
    DensePlane& pd = inPlace ? pa : pb;
    const DensePlane before = pa;
    ASSERT_EQ(Run(op, a, s, dest, at), 0) << round;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        Apply(op, const_cast<DensePlane&>(before).At(s.left + x, s.top + y), pd.At(at.x + x, at.y + y), bpp);
    ExpectImageIs(dest, pd, inPlace ? "in place" : "between images");
    _ORVZRECT valid{};
    dest->GetValidRect(&valid);
    EXPECT_TRUE(valid.left <= at.x && valid.top <= at.y && valid.right >= at.x + w && valid.bottom >= at.y + h);
    EXPECT_FALSE(images.AnyLocked());
  }
}

TEST(OrvZTccbCopyTest, CopyMatchesADenseReference) { MatchesThePlanes(Op::kCopy, 4, 1); }
TEST(OrvZTccbCopyTest, BlendMatchesADenseReference) { MatchesThePlanes(Op::kBlend, 4, 2); }
TEST(OrvZTccbCopyTest, CompositeMatchesADenseReference) { MatchesThePlanes(Op::kComposite, 4, 3); }
TEST(OrvZTccbCopyTest, LineCopyMatchesADenseReference) {
  MatchesThePlanes(Op::kLines, 8, 4);
  MatchesThePlanes(Op::kLines, 6, 5);
}

TEST(OrvZTccbCopyTest, CoordinateFunctions) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  OrvZTccb* wide = images.New(8, orvtest::FillPattern(8));
  const int32_t bw = image->GetBlockWidth();
  struct Case {
    int32_t x, column;
  };
  for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{bw - 1, 0}, Case{bw, 1}, Case{-bw, -1}, Case{-bw - 1, -2}}) {
    EXPECT_EQ(image->PixelToBlockX(c.x), c.column) << c.x;
    EXPECT_EQ(image->PixelToBlockY(c.x), c.column) << c.x;
  }
  EXPECT_EQ(wide->PixelToBlockY(-1), -1);
  EXPECT_EQ(wide->PixelToBlockY(-wide->GetBlockHeight() - 1), -2);

  struct Overlap {
    _ORVZRECT a, b;
    bool answer;
    _ORVZRECT out;
  };
  const Overlap overlaps[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},  // a shared edge: overlapping, empty
      {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false, {0, 0, 0, 0}},
  };
  for (const Overlap& c : overlaps) {
    _ORVZRECT b = c.b;
    // The result may be written over b.
    EXPECT_EQ(OrvZRectGetOverlap(&b, c.a, b), c.answer);
    EXPECT_TRUE(b.left == c.out.left && b.top == c.out.top && b.right == c.out.right && b.bottom == c.out.bottom);
  }
}

TEST(OrvZTccbCopyTest, UnknownModeAndPixelSizes) {
  TccbImages images;
  OrvZTccb* a = images.New(4, {1, 2, 3, 4});
  OrvZTccb* b = images.New(4, {0, 0, 0, 0});
  OrvZTccb* wide = images.New(6, {0, 0, 0, 0, 0, 0});
  const _ORVZRECT s{0, 0, 10, 10};
  EXPECT_EQ(OrvZTccb::CopyRectEx(a, s, b, {0, 0}, 3, 1, nullptr), -1);
  _ORVZRECT valid{};
  b->GetValidRect(&valid);
  EXPECT_EQ(valid.right, 0);
  EXPECT_EQ(b->GetBlockIndex(0, 0), b->GetFillHandle());
  for (int32_t mode : {0, 1, 2}) {
    EXPECT_EQ(OrvZTccb::CopyRectEx(wide, s, b, {0, 0}, mode, 1, nullptr), ORVZ_TCCB_BAD_PIXEL_SIZE) << mode;
    EXPECT_EQ(OrvZTccb::CopyRectEx(a, s, wide, {0, 0}, mode, 1, nullptr), ORVZ_TCCB_BAD_PIXEL_SIZE) << mode;
  }
  EXPECT_EQ(OrvZTccb::CopyRectLines(a, s, {0, 0}, wide), -1);
  // Empty rectangles copy nothing and succeed.
  EXPECT_EQ(OrvZTccb::CopyRect(a, {5, 5, 5, 9}, b, {0, 0}, nullptr), 0);
}

class CancelAfter : public OrvZProgress {
 public:
  explicit CancelAfter(int calls) : m_left(calls) {}
  bool IsCancel() override { return --m_left < 0; }

 private:
  int m_left;
};

TEST(OrvZTccbCopyTest, CancelledCopiesStillCoverTheTarget) {
  TccbImages images;
  OrvZTccb* a = images.New(4, {1, 2, 3, 4});
  OrvZTccb* b = images.New(4, {0, 0, 0, 0});
  const _ORVZRECT s{0, 0, 300, 300};
  for (int32_t mode : {0, 1, 2}) {
    CancelAfter progress(1);
    EXPECT_EQ(OrvZTccb::CopyRectEx(a, s, b, {7, 9}, mode, 1, &progress), 1) << mode;
    _ORVZRECT valid{};
    b->GetValidRect(&valid);
    EXPECT_TRUE(valid.left == 7 && valid.top == 9 && valid.right == 307 && valid.bottom == 309) << mode;
    EXPECT_FALSE(images.AnyLocked());
  }
}

TEST(OrvZTccbCopyTest, RefusedBlocksAreReportedAndNothingStaysLocked) {
  orvtest::RefusingIO io;
  TccbImages images(4, &io);
  OrvZTccb* a = images.New(4, {0, 0, 0, 0});
  OrvZTccb* b = images.New(4, {0, 0, 0, 0});
  const int32_t bw = a->GetBlockWidth();
  const int32_t bh = a->GetBlockHeight();
  const _ORVZRECT s{0, 0, bw, 4 * bh};
  std::vector<uint32_t> pixels(static_cast<size_t>(bw) * 4 * bh, 0x80402010u);
  ASSERT_EQ(a->WriteRect(s, {0, 0, bw, 4 * bh}, pixels.data(), {bw, 4 * bh}), 0);
  ASSERT_EQ(b->WriteRect(s, {0, 0, bw, 4 * bh}, pixels.data(), {bw, 4 * bh}), 0);
  // The pool holds four blocks: most of both images are paged out, and reading them is refused.
  io.m_refuseRead = true;
  for (int32_t mode : {0, 1, 2}) {
    EXPECT_EQ(OrvZTccb::CopyRectEx(a, s, b, {3, 0}, mode, 1, nullptr), mode == 2 ? -10409 : ORVZ_TCCB_NO_DATA) << mode;
    EXPECT_FALSE(images.AnyLocked()) << mode;
  }
  EXPECT_EQ(OrvZTccb::CopyRectLines(a, s, {3, 0}, b), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
}

}  // namespace
