#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using orvtest::DensePlane;
using orvtest::RefusingIO;
using orvtest::TccbImages;

constexpr int32_t kHalf = 220;

// Reads `rect` through a reader and compares every line with the plane.
void ExpectReadMatches(OrvZTccb* image, DensePlane& plane, const _ORVZRECT& rect, const char* what) {
  OrvZTccbSequential* reader =
      OrvZTccb::CreateSequential(image, rect, false, 0, false, kOrvZCombineCopy, nullptr, nullptr);
  ASSERT_NE(reader, nullptr);
  const int32_t bpp = plane.bpp;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* line = reader->GetReadLine();
    ASSERT_NE(line, nullptr);
    for (int32_t x = rect.left; x < rect.right; ++x) {
      ASSERT_EQ(std::memcmp(line + static_cast<size_t>(x - rect.left) * bpp, plane.At(x, y), bpp), 0)
          << what << " bpp " << bpp << " pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(OrvZTccb::DeleteSequential(reader), 0);
}

// The caller-supplied operation of combine code 85: destination bytes XOR source bytes.
class XorObject : public OrvZPixelCombineObject {
 public:
  bool Combine(const void* source, void* destination, int32_t count) override {
    const auto* s = static_cast<const uint8_t*>(source);
    auto* d = static_cast<uint8_t*>(destination);
    for (int32_t i = 0; i < count * 4; ++i) d[i] ^= s[i];
    return true;
  }
};

// Writes random lines into random rectangles with `code` and checks the image against a plane
// updated pixel by pixel with the same combine operation, then reads random rectangles back.
void SequentialMatchesThePlane(int32_t bpp, int32_t code, uint32_t seed) {
  TccbImages images;
  const std::vector<uint8_t> fill = orvtest::FillPattern(bpp);
  OrvZTccb* image = images.New(bpp, fill);
  ASSERT_NE(image, nullptr);
  DensePlane plane(bpp, kHalf, fill);
  std::mt19937 random(seed);
  const uint8_t constant[4] = {0x11, 0x22, 0x33, 0x80};
  XorObject object;
  for (int round = 0; round < 12; ++round) {
    const _ORVZRECT rect = orvtest::RandomRectIn(random, kHalf, 300);
    const bool merge = (random() & 1) != 0;
    const uint8_t flush = static_cast<uint8_t>(random() % 3);
    OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, flush, merge, code, constant, &object);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(writer->GetLineBytes(), (rect.right - rect.left) * bpp);
    std::vector<uint8_t> line(static_cast<size_t>(writer->GetLineBytes()));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      // Few distinct values, so that the copying codes meet equal pixels too.
      for (uint8_t& b : line) b = static_cast<uint8_t>((random() % 4) * 85);
      ASSERT_EQ(writer->SetWriteLine(line.data()), 0);
      for (int32_t x = rect.left; x < rect.right; ++x) {
        OrvZTccbCombinePixels(plane.At(x, y), line.data() + static_cast<size_t>(x - rect.left) * bpp, 1, code, bpp,
                              constant, &object);
      }
    }
    ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
    EXPECT_FALSE(images.AnyLocked());
    ExpectReadMatches(image, plane, orvtest::RandomRectIn(random, kHalf, 300), "after write");
  }
  ExpectReadMatches(image, plane, {-kHalf, -kHalf, kHalf, kHalf}, "whole plane");
}

TEST(OrvZTccbSequentialTest, WritesWithEveryCombineCodeMatchADenseReference) {
  // 200 stands for the codes without a meaning of their own (plain copy).
  const int32_t codes[] = {1, 4, 16, 17, 51, 64, 68, 85, 96, 200};
  uint32_t seed = 10;
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    SequentialMatchesThePlane(4, code, ++seed);
  }
}

TEST(OrvZTccbSequentialTest, OtherPixelSizesMatchADenseReference) {
  // 6- and 8-byte pixels cut blocks into other grids than 4-byte ones.
  SequentialMatchesThePlane(6, kOrvZCombineCopy, 31);
  SequentialMatchesThePlane(8, kOrvZCombineCopy, 32);
  // Combining codes change nothing for other sizes.
  SequentialMatchesThePlane(8, kOrvZCombineOver, 33);
}

TEST(OrvZTccbSequentialTest, EmptyRectanglesAndWrongModes) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  EXPECT_EQ(OrvZTccb::CreateSequential(image, {0, 0, 0, 5}, false, 0, false, 17, nullptr, nullptr), nullptr);
  EXPECT_EQ(OrvZTccb::CreateSequential(image, {0, 5, 4, 5}, true, 0, false, 17, nullptr, nullptr), nullptr);
  OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, {0, 0, 4, 4}, false, 0, false, 17, nullptr, nullptr);
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, {0, 0, 4, 4}, true, 0, false, 17, nullptr, nullptr);
  const uint32_t line[4] = {1, 2, 3, 4};
  EXPECT_EQ(reader->SetWriteLine(line), ORVZ_TCCB_WRONG_MODE);
  EXPECT_EQ(writer->GetReadLine(), nullptr);
  EXPECT_EQ(OrvZTccb::DeleteSequential(reader), 0);
  EXPECT_EQ(OrvZTccb::DeleteSequential(writer), 0);
  EXPECT_EQ(OrvZTccb::DeleteSequential(nullptr), 0);
}

TEST(OrvZTccbSequentialTest, OneWrittenLineIsStoredByTheLastFlush) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bh = image->GetBlockHeight();
  // Starts in the middle of a block row, so the band's lines above it are not written.
  const _ORVZRECT rect{-3, bh / 2, 5, bh / 2 + 10};
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr);
  std::vector<uint32_t> line(8, 0x01020304u);
  ASSERT_EQ(writer->SetWriteLine(line.data()), 0);
  ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_EQ(valid.left, -3);
  EXPECT_EQ(valid.top, bh / 2);
  EXPECT_EQ(valid.right, 5);
  EXPECT_EQ(valid.bottom, bh / 2 + 1);
  uint32_t p = 0;
  ASSERT_EQ(image->GetPixel(-3, bh / 2, &p), 0);
  EXPECT_EQ(p, 0x01020304u);
  ASSERT_EQ(image->GetPixel(4, bh / 2, &p), 0);
  EXPECT_EQ(p, 0x01020304u);
  ASSERT_EQ(image->GetPixel(5, bh / 2, &p), 0);
  EXPECT_EQ(p, 0u);
  ASSERT_EQ(image->GetPixel(0, bh / 2 - 1, &p), 0);
  EXPECT_EQ(p, 0u);
}

// An image of three blocks of known content and a duplicate sharing them.
struct SharedBand {
  explicit SharedBand(TccbImages& images) {
    source = images.New(4, {0, 0, 0, 0});
    bw = source->GetBlockWidth();
    bh = source->GetBlockHeight();
    all = {0, 0, 3 * bw, bh};
    pixels.resize(static_cast<size_t>(3 * bw) * bh);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    EXPECT_EQ(source->WriteRect(all, all, pixels.data(), {3 * bw, bh}), 0);
    copy = source->DupWithManager(-1, __LINE__, __FILE__);
  }
  bool SharesBlocks() {
    for (int32_t c = 0; c < 3; ++c)
      if (copy->GetBlockIndex(c, 0) != source->GetBlockIndex(c, 0)) return false;
    return true;
  }
  void WriteSame(bool mergeAlways) {
    OrvZTccbSequential* writer = OrvZTccb::CreateSequential(copy, all, true, 0, mergeAlways, 17, nullptr, nullptr);
    for (int32_t y = 0; y < bh; ++y)
      ASSERT_EQ(writer->SetWriteLine(pixels.data() + static_cast<size_t>(y) * 3 * bw), 0);
    ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
  }
  OrvZTccb* source = nullptr;
  OrvZTccb* copy = nullptr;
  int32_t bw = 0;
  int32_t bh = 0;
  _ORVZRECT all{};
  std::vector<uint32_t> pixels;
};

TEST(OrvZTccbSequentialTest, ABandOfEqualPixelsLeavesItsBlocksShared) {
  TccbImages images;
  SharedBand band(images);
  ASSERT_TRUE(band.SharesBlocks());
  // Compared pixel by pixel, nothing changed: the blocks are released unmodified.
  band.WriteSame(true);
  EXPECT_TRUE(band.SharesBlocks());
  // A combining code other than the plain copy compares too (alpha copy).
  OrvZTccbSequential* writer =
      OrvZTccb::CreateSequential(band.copy, band.all, true, 0, false, kOrvZCombineAlpha, nullptr, nullptr);
  for (int32_t y = 0; y < band.bh; ++y)
    ASSERT_EQ(writer->SetWriteLine(band.pixels.data() + static_cast<size_t>(y) * 3 * band.bw), 0);
  ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
  EXPECT_TRUE(band.SharesBlocks());
  // The whole-block shortcut stores without comparing.
  band.WriteSame(false);
  EXPECT_FALSE(band.SharesBlocks());
}

TEST(OrvZTccbSequentialTest, FlushModesMergeEqualWrittenBlocks) {
  for (uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SCOPED_TRACE(mode);
    TccbImages images;
    OrvZTccb* image = images.New(4, {0, 0, 0, 0});
    const int32_t bw = image->GetBlockWidth();
    const int32_t bh = image->GetBlockHeight();
    // Two block rows of three equal blocks: the first row is merged by the band flush, the second
    // by the last one.
    const _ORVZRECT rect{0, 0, 3 * bw, 2 * bh};
    OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, mode, false, 17, nullptr, nullptr);
    std::vector<uint32_t> line(static_cast<size_t>(3 * bw), 0x7F7F7F7Fu);
    for (int32_t y = 0; y < 2 * bh; ++y) ASSERT_EQ(writer->SetWriteLine(line.data()), 0);
    if (mode != 0) {
      // After the first band, its blocks are already one.
      EXPECT_EQ(image->GetBlockIndex(0, 0), image->GetBlockIndex(2, 0));
    }
    ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
    const bool merged = image->GetBlockIndex(0, 1) == image->GetBlockIndex(2, 1) &&
                        image->GetBlockIndex(0, 0) == image->GetBlockIndex(0, 1);
    EXPECT_EQ(merged, mode != 0);
    uint32_t p = 0;
    ASSERT_EQ(image->GetPixel(3 * bw - 1, 2 * bh - 1, &p), 0);
    EXPECT_EQ(p, 0x7F7F7F7Fu);
  }
}

TEST(OrvZTccbSequentialTest, AFailedBandStoreIsReported) {
  RefusingIO io;
  TccbImages images(2, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  // Four blocks per band through a pool of two: storing a band evicts, and eviction is refused.
  const _ORVZRECT rect{0, 0, 4 * bw, 2 * bh};
  std::vector<uint32_t> line(static_cast<size_t>(4 * bw), 5u);
  io.m_refuseWrite = true;
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr);
  for (int32_t y = 0; y < bh; ++y) ASSERT_EQ(writer->SetWriteLine(line.data()), 0);
  // The line of the next block row stores the first band, which fails: reported, line not taken.
  EXPECT_NE(writer->SetWriteLine(line.data()), 0);
  EXPECT_FALSE(images.AnyLocked());
  // The next line goes to the second band.
  ASSERT_EQ(writer->SetWriteLine(line.data()), 0);
  EXPECT_NE(OrvZTccb::DeleteSequential(writer), 0);
  EXPECT_FALSE(images.AnyLocked());

  // The same failure in a plain destructor is a failed check.
  const auto before =
      orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZTccbSequential.cpp", -1, "the last band could not be stored");
  {
    OrvZTccbSequential* lost = OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr);
    ASSERT_EQ(lost->SetWriteLine(line.data()), 0);
    delete lost;
  }
  EXPECT_EQ(
      orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZTccbSequential.cpp", -1, "the last band could not be stored"),
      before + 1);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseWrite = false;
}

TEST(OrvZTccbSequentialTest, AFailedBandLoadIsRetriedNotHandedOut) {
  RefusingIO io;
  TccbImages images(2, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const OrvZSize size{4 * bw, bh};
  const _ORVZRECT all{0, 0, size.width, size.height};
  std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i + 1);
  ASSERT_EQ(image->WriteRect(all, all, pixels.data(), size), 0);
  // Two of the four blocks are paged out now; reading them back is refused.
  io.m_refuseRead = true;
  OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, all, false, 0, false, 17, nullptr, nullptr);
  EXPECT_EQ(reader->GetReadLine(), nullptr);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
  for (int32_t y = 0; y < bh; ++y) {
    const uint8_t* line = reader->GetReadLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(std::memcmp(line, pixels.data() + static_cast<size_t>(y) * size.width, size.width * 4), 0) << y;
  }
  EXPECT_EQ(OrvZTccb::DeleteSequential(reader), 0);
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbSequentialTest, NoMemoryForTheAccessorOrItsBand) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const _ORVZRECT rect{0, 0, 4, 2};
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr), nullptr);
  }
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr);
  OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, rect, false, 0, false, 17, nullptr, nullptr);
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(reader, nullptr);
  const uint32_t line[4] = {7, 7, 7, 7};
  {
    orvtest::FailingAllocator refuse(2);
    EXPECT_EQ(writer->SetWriteLine(line), -10003);
    EXPECT_EQ(reader->GetReadLine(), nullptr);
  }
  // Neither failure took a line: both accessors go on from their first line.
  ASSERT_EQ(writer->SetWriteLine(line), 0);
  ASSERT_EQ(OrvZTccb::DeleteSequential(writer), 0);
  uint32_t p = 0;
  ASSERT_EQ(image->GetPixel(3, 0, &p), 0);
  EXPECT_EQ(p, 7u);
  ASSERT_EQ(image->GetPixel(3, 1, &p), 0);
  EXPECT_EQ(p, 0u);
  const auto* first = reinterpret_cast<const uint32_t*>(reader->GetReadLine());
  ASSERT_NE(first, nullptr);
  // The band is loaded by the first line that gets a buffer, after the write was stored.
  EXPECT_EQ(first[3], 7u);
  EXPECT_EQ(OrvZTccb::DeleteSequential(reader), 0);
}

}  // namespace
