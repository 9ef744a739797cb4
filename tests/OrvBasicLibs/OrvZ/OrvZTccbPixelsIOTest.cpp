#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using orvtest::DensePlane;
using orvtest::RefusingIO;
using orvtest::TccbImages;

constexpr int32_t kHalf = 200;

struct Point {
  int32_t x, y;
};

// Pixel k of line n of `r` in an orientation, written out independently of the accessor.
Point Oriented(const _ORVZRECT& r, int32_t orientation, int32_t n, int32_t k) {
  switch (orientation) {
    case 1:
      return {r.left + k, r.top + n};
    case 2:
      return {r.right - 1 - k, r.top + n};
    case 3:
      return {r.right - 1 - k, r.bottom - 1 - n};
    case 4:
      return {r.left + k, r.bottom - 1 - n};
    case 5:
      return {r.left + n, r.top + k};
    case 6:
      return {r.right - 1 - n, r.top + k};
    case 7:
      return {r.right - 1 - n, r.bottom - 1 - k};
    default:
      return {r.left + n, r.bottom - 1 - k};
  }
}

int32_t LineCount(const _ORVZRECT& r, int32_t orientation) {
  return orientation <= 4 ? r.bottom - r.top : r.right - r.left;
}
int32_t LineLength(const _ORVZRECT& r, int32_t orientation) {
  return orientation <= 4 ? r.right - r.left : r.bottom - r.top;
}

void ExpectReadMatches(OrvZTccb* image, DensePlane& plane, const _ORVZRECT& r, int32_t orientation) {
  OrvZTccbPixelsIO reader;
  ASSERT_EQ(reader.Open(image, orientation, false, &r), 0);
  ASSERT_EQ(static_cast<int32_t>(reader.GetLineLength()), LineLength(r, orientation));
  const int32_t bpp = plane.bpp;
  std::vector<uint8_t> line(static_cast<size_t>(reader.GetLineLength()) * bpp);
  for (int32_t n = 0; n < LineCount(r, orientation); ++n) {
    ASSERT_EQ(reader.ReadLine(line.data()), 0);
    for (int32_t k = 0; k < LineLength(r, orientation); ++k) {
      const Point p = Oriented(r, orientation, n, k);
      ASSERT_EQ(std::memcmp(line.data() + static_cast<size_t>(k) * bpp, plane.At(p.x, p.y), bpp), 0)
          << "orientation " << orientation << " bpp " << bpp << " line " << n << " pixel " << k;
    }
  }
  _ORVZRECT written{1, 1, 1, 1};
  EXPECT_EQ(reader.Close(&written), 0);
  EXPECT_TRUE(written.left == 0 && written.top == 0 && written.right == 0 && written.bottom == 0);
}

// Writes random rectangles in every orientation and reads random rectangles back in every
// orientation, against a plane written by the orientation table.
void OrientationsMatchThePlane(int32_t bpp, uint32_t seed) {
  TccbImages images;
  const std::vector<uint8_t> fill = orvtest::FillPattern(bpp);
  OrvZTccb* image = images.New(bpp, fill);
  ASSERT_NE(image, nullptr);
  DensePlane plane(bpp, kHalf, fill);
  std::mt19937 random(seed);
  for (int32_t orientation = 1; orientation <= 8; ++orientation) {
    const _ORVZRECT r = orvtest::RandomRectIn(random, kHalf, 290);
    const bool whole = (random() & 1) != 0;
    OrvZTccbPixelsIO writer;
    ASSERT_EQ(writer.Open(image, orientation, true, &r, whole), 0);
    std::vector<uint8_t> line(static_cast<size_t>(writer.GetLineLength()) * bpp);
    for (int32_t n = 0; n < LineCount(r, orientation); ++n) {
      for (uint8_t& b : line) b = static_cast<uint8_t>(random());
      ASSERT_EQ(writer.WriteLine(line.data()), 0);
      for (int32_t k = 0; k < LineLength(r, orientation); ++k) {
        const Point p = Oriented(r, orientation, n, k);
        std::memcpy(plane.At(p.x, p.y), line.data() + static_cast<size_t>(k) * bpp, bpp);
      }
    }
    _ORVZRECT written{};
    ASSERT_EQ(writer.Close(&written), 0);
    EXPECT_TRUE(written.left == r.left && written.top == r.top && written.right == r.right &&
                written.bottom == r.bottom);
    EXPECT_FALSE(images.AnyLocked());
    for (int32_t readOrientation = 1; readOrientation <= 8; ++readOrientation) {
      ExpectReadMatches(image, plane, orvtest::RandomRectIn(random, kHalf, 290), readOrientation);
    }
    EXPECT_FALSE(images.AnyLocked());
  }
}

TEST(OrvZTccbPixelsIOTest, AllOrientationsMatchADenseReference) {
  OrientationsMatchThePlane(4, 1);
  OrientationsMatchThePlane(6, 2);
  OrientationsMatchThePlane(8, 3);
}

TEST(OrvZTccbPixelsIOTest, OrientedRectangles) {
  struct Case {
    int32_t orientation;
    bool toOrigin;
    _ORVZRECT expected;
  };
  const _ORVZRECT r{10, 20, 110, 70};
  const Case cases[] = {{6, false, {10, 20, 60, 120}}, {6, true, {0, 0, 50, 100}},    {1, false, {10, 20, 110, 70}},
                        {3, true, {0, 0, 100, 50}},    {8, false, {10, 20, 60, 120}}, {9, false, {10, 20, 110, 70}}};
  for (const Case& c : cases) {
    _ORVZRECT out{};
    OrvZTccbPixelsIO::GetOrientedRect(&out, r, c.orientation, c.toOrigin);
    EXPECT_TRUE(out.left == c.expected.left && out.top == c.expected.top && out.right == c.expected.right &&
                out.bottom == c.expected.bottom)
        << c.orientation << " " << c.toOrigin;
  }
}

TEST(OrvZTccbPixelsIOTest, TwoPixelsTurnedBothWays) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const uint32_t a = 0xAAAAAAAAu;
  const uint32_t b = 0xBBBBBBBBu;
  ASSERT_EQ(image->SetPixel(0, 0, &a), 0);
  ASSERT_EQ(image->SetPixel(1, 0, &b), 0);
  const _ORVZRECT r{0, 0, 2, 1};
  struct Case {
    int32_t orientation;
    uint32_t first, second;
  };
  for (const Case& c : {Case{6, b, a}, Case{8, a, b}}) {
    OrvZTccbPixelsIO reader;
    ASSERT_EQ(reader.Open(image, c.orientation, false, &r), 0);
    EXPECT_EQ(reader.GetLineLength(), 1u);
    uint32_t p = 0;
    ASSERT_EQ(reader.ReadLine(&p), 0);
    EXPECT_EQ(p, c.first) << c.orientation;
    ASSERT_EQ(reader.ReadLine(&p), 0);
    EXPECT_EQ(p, c.second) << c.orientation;
  }
}

TEST(OrvZTccbPixelsIOTest, OpenFailuresAndModes) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  OrvZTccbPixelsIO io;
  const _ORVZRECT r{0, 0, 4, 4};
  const _ORVZRECT empty{0, 0, 4, 0};
  EXPECT_EQ(io.Open(nullptr, 1, false, &r), -1);
  EXPECT_EQ(io.Open(image, 0, false, &r), -1);
  EXPECT_EQ(io.Open(image, 9, false, &r), -1);
  EXPECT_EQ(io.Open(image, 1, false, &empty), -1);
  // A new image has no updated rectangle.
  EXPECT_EQ(io.Open(image, 1, false, nullptr), -1);
  EXPECT_EQ(io.OpenAt(image, 0, 0, 0, 1, false), -1);
  EXPECT_EQ(io.OpenAt(image, 0, 0, 3, 9, false), -1);
  uint32_t line[4] = {};
  ASSERT_EQ(io.Open(image, 1, false, &r), 0);
  EXPECT_EQ(io.WriteLine(line), -1);
  ASSERT_EQ(io.Open(image, 1, true, &r), 0);
  EXPECT_EQ(io.ReadLine(line), -1);
  // Closing after writing nothing leaves the image as it was.
  _ORVZRECT written{1, 1, 1, 1};
  EXPECT_EQ(io.Close(&written), 0);
  EXPECT_TRUE(written.left == 0 && written.right == 0 && written.top == 0 && written.bottom == 0);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_TRUE(valid.left == 0 && valid.right == 0 && valid.top == 0 && valid.bottom == 0);
  EXPECT_EQ(io.UnlockBlocks(), -1);
}

TEST(OrvZTccbPixelsIOTest, LinesSplitIntoBlocksByFloorDivision) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  struct Case {
    int32_t x, length, orientation, blocks;
  };
  const Case cases[] = {
      {3, 5, 1, 1},         // inside one block
      {0, bw, 1, 1},        // exactly one block from its boundary
      {-1, 2, 1, 2},        // x = -1 is the last pixel of block -1
      {-bw, bw + 1, 1, 2},  // block -1 and one pixel of block 0
      {bw - 1, 1, 2, 1},    // backwards, one pixel
      {bw, bw + 1, 2, 2},   // backwards from block 1 into block 0
      {-1, 3 * bw, 2, 3},   // backwards through blocks -1, -2, -3
  };
  for (const Case& c : cases) {
    OrvZTccbPixelsIO io;
    ASSERT_EQ(io.OpenAt(image, c.x, 0, c.length, c.orientation, false), 0);
    EXPECT_EQ(io.GetBlockCount(), c.blocks) << c.x << " " << c.length << " " << c.orientation;
  }
}

TEST(OrvZTccbPixelsIOTest, ANullBufferSkipsALine) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  for (uint32_t y = 0; y < 3; ++y) ASSERT_EQ(image->SetPixel(0, static_cast<int32_t>(y), &y), 0);
  OrvZTccbPixelsIO reader;
  const _ORVZRECT r{0, 0, 1, 3};
  ASSERT_EQ(reader.Open(image, 1, false, &r), 0);
  uint32_t p = 99;
  ASSERT_EQ(reader.ReadLine(nullptr), 0);
  ASSERT_EQ(reader.ReadLine(&p), 0);
  EXPECT_EQ(p, 1u);
}

TEST(OrvZTccbPixelsIOTest, TransferImageMatchesTheOrientationTable) {
  TccbImages images;
  std::mt19937 random(7);
  for (int32_t bpp : {4, 8}) {
    const std::vector<uint8_t> fill = orvtest::FillPattern(bpp);
    OrvZTccb* source = images.New(bpp, fill);
    DensePlane plane(bpp, kHalf, fill);
    const _ORVZRECT all{-kHalf, -kHalf, kHalf, kHalf};
    for (uint8_t& b : plane.pixels) b = static_cast<uint8_t>(random());
    ASSERT_EQ(source->WriteRect(all, {0, 0, 2 * kHalf, 2 * kHalf}, plane.pixels.data(), {2 * kHalf, 2 * kHalf}), 0);
    for (int32_t orientation = 1; orientation <= 8; ++orientation) {
      for (bool onRead : {false, true}) {
        const bool toOrigin = (random() & 1) != 0;
        const _ORVZRECT s = orvtest::RandomRectIn(random, kHalf, 250);
        OrvZTccb* dest = images.New(bpp, fill);
        ASSERT_EQ(OrvZTccbPixelsIO::TransferImage(dest, source, orientation, &s, toOrigin, onRead), 0);
        _ORVZRECT d{};
        OrvZTccbPixelsIO::GetOrientedRect(&d, s, orientation, toOrigin);
        _ORVZRECT valid{};
        dest->GetValidRect(&valid);
        EXPECT_TRUE(valid.left == d.left && valid.top == d.top && valid.right == d.right && valid.bottom == d.bottom);
        // Destination pixel (k, n) of D holds source line n pixel k read in the orientation
        // (on read), or the source row n pixel k stored in the orientation (on write).
        std::vector<uint8_t> got(static_cast<size_t>(d.right - d.left) * (d.bottom - d.top) * bpp);
        ASSERT_EQ(dest->ReadRect(d, {0, 0, d.right - d.left, d.bottom - d.top}, got.data(),
                                 {d.right - d.left, d.bottom - d.top}),
                  0);
        const int32_t dw = d.right - d.left;
        const _ORVZRECT d0{0, 0, d.right - d.left, d.bottom - d.top};
        const _ORVZRECT s0{0, 0, s.right - s.left, s.bottom - s.top};
        for (int32_t n = 0; n < (onRead ? LineCount(s, orientation) : s.bottom - s.top); ++n) {
          for (int32_t k = 0; k < (onRead ? LineLength(s, orientation) : s.right - s.left); ++k) {
            // Positions relative to each rectangle's corner.
            const Point from = onRead ? Oriented(s0, orientation, n, k) : Point{k, n};
            const Point to = onRead ? Point{k, n} : Oriented(d0, orientation, n, k);
            ASSERT_EQ(std::memcmp(got.data() + (static_cast<size_t>(to.y) * dw + to.x) * bpp,
                                  plane.At(s.left + from.x, s.top + from.y), bpp),
                      0)
                << "orientation " << orientation << " on read " << onRead;
          }
        }
        dest->Release();
      }
    }
    EXPECT_FALSE(images.AnyLocked());
  }
}

TEST(OrvZTccbPixelsIOTest, TransferBetweenPixelSizesCopiesNothing) {
  TccbImages images;
  OrvZTccb* source = images.New(8, orvtest::FillPattern(8));
  OrvZTccb* dest = images.New(4, {0, 0, 0, 0});
  const uint64_t p = 0x0102030405060708ull;
  ASSERT_EQ(source->SetPixel(0, 0, &p), 0);
  const _ORVZRECT r{0, 0, 300, 300};
  EXPECT_EQ(OrvZTccbPixelsIO::TransferImage(dest, source, 1, &r, false, false), -1);
  EXPECT_EQ(OrvZTccbPixelsIO::TransferImage(source, dest, 6, &r, true, true), -1);
  EXPECT_EQ(OrvZTccbPixelsIO::TransferImage(nullptr, source, 1, &r, false, false), -1);
  _ORVZRECT valid{};
  dest->GetValidRect(&valid);
  EXPECT_TRUE(valid.left == 0 && valid.right == 0 && valid.top == 0 && valid.bottom == 0);
  EXPECT_EQ(dest->GetBlockIndex(0, 0), dest->GetFillHandle());
}

TEST(OrvZTccbPixelsIOTest, RefusedBlocksStopTheAccessorAndStayUnlocked) {
  RefusingIO io;
  // The fill block and one line's two blocks fit; a second block row pages the first one out.
  TccbImages images(3, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const _ORVZRECT all{0, 0, 2 * bw, 2 * bh};
  const _ORVZRECT firstRow{0, 0, 2 * bw, bh};
  std::vector<uint32_t> line(static_cast<size_t>(2 * bw));
  {
    OrvZTccbPixelsIO writer;
    ASSERT_EQ(writer.Open(image, 1, true, &all), 0);
    for (int32_t y = 0; y < 2 * bh; ++y) {
      for (uint32_t& p : line) p = static_cast<uint32_t>(y);
      ASSERT_EQ(writer.WriteLine(line.data()), 0);
    }
    ASSERT_EQ(writer.Close(nullptr), 0);
  }
  // The first block row is paged out; bringing it back is refused.
  io.m_refuseRead = true;
  {
    // Without whole-block overwrite the old content must be read.
    OrvZTccbPixelsIO writer;
    ASSERT_EQ(writer.Open(image, 1, true, &firstRow, false), 0);
    EXPECT_EQ(writer.WriteLine(line.data()), ORVZ_TCCB_NO_DATA);
    EXPECT_FALSE(images.AnyLocked());
    // Stopped until opened again.
    EXPECT_EQ(writer.WriteLine(line.data()), -1);
    _ORVZRECT written{1, 1, 1, 1};
    EXPECT_EQ(writer.Close(&written), 0);
    EXPECT_EQ(written.right, 0);
  }
  OrvZTccbPixelsIO reader;
  ASSERT_EQ(reader.Open(image, 1, false, &firstRow), 0);
  EXPECT_EQ(reader.ReadLine(line.data()), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  // A transfer out of the refused blocks reports them too.
  OrvZTccb* copy = images.New(4, {0, 0, 0, 0});
  EXPECT_EQ(OrvZTccbPixelsIO::TransferImage(copy, image, 6, &firstRow, true, false), ORVZ_TCCB_NO_DATA);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
  EXPECT_EQ(reader.ReadLine(line.data()), -1);
  // Reopened: the refused writer changed nothing.
  ASSERT_EQ(reader.OpenAt(image, 0, 1, 2 * bw, 1, false), 0);
  ASSERT_EQ(reader.ReadLine(line.data()), 0);
  EXPECT_EQ(line[0], 1u);
  EXPECT_EQ(line[2 * bw - 1], 1u);
  reader.Close(nullptr);
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbPixelsIOTest, ASharedOpeningKeepsTheImageAlive) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const uint32_t p = 0x12345678u;
  ASSERT_EQ(image->SetPixel(3, 4, &p), 0);
  const int32_t count = images.m_section->GetTccbCount();
  OrvZObjContainer<OrvZTccb> owner;
  owner.SetContents(image, sizeof(OrvZTccb));
  OrvZTccbPixelsIO reader;
  const _ORVZRECT r{3, 4, 4, 5};
  ASSERT_EQ(reader.OpenShared(owner, 1, false, &r), 0);
  // The owner lets go; the accessor's reference keeps the image.
  owner.SetContents(nullptr, 0);
  EXPECT_EQ(images.m_section->GetTccbCount(), count);
  uint32_t got = 0;
  ASSERT_EQ(reader.ReadLine(&got), 0);
  EXPECT_EQ(got, p);
  reader.Close(nullptr);
  EXPECT_EQ(images.m_section->GetTccbCount(), count - 1);

  // A failed shared opening drops its reference again.
  OrvZTccb* other = images.New(4, {0, 0, 0, 0});
  owner.SetContents(other, sizeof(OrvZTccb));
  EXPECT_EQ(reader.OpenShared(owner, 9, false, &r), -1);
  owner.SetContents(nullptr, 0);
  EXPECT_EQ(images.m_section->GetTccbCount(), count - 1);
  OrvZObjContainer<OrvZTccb> none;
  EXPECT_EQ(reader.OpenShared(none, 1, false, &r), -1);
}

}  // namespace
