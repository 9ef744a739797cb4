#include "OrvBasicLibs/OrvZ/OrvZcmsTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualHandle.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// A transform whose conversions are easy to predict: 32-bit lines have their colour bytes
// inverted; 48-bit lines come out as the high byte of blue, the low byte of green (where the
// dither shows) and the high byte of red, with a fourth byte of 0x55 that the carry must replace.
// Either line conversion can be told to fail at its n-th call.
class FakeTransform : public OrvZcmsTransform {
 public:
  bool Create(OrvZcmsProfile*, OrvZcmsProfile*, int32_t, uint32_t) override { return true; }
  bool IsValid() override { return true; }
  void Delete() override {}
  bool TransformColors(const _ORVZPIXEL48*, _ORVZPIXEL48*, uint32_t) override { return false; }
  bool TransformLine48(const _ORVZPIXEL48*, _ORVZPIXEL48*, uint32_t) override { return false; }
  bool TransformLine24(const _ORVZPIXEL24*, _ORVZPIXEL24*, uint32_t) override { return false; }
  bool TransformLine32(const _ORVZPIXEL32* source, _ORVZPIXEL32* destination, uint32_t count) override {
    if (++m_calls32 == m_fail32) return false;
    for (uint32_t i = 0; i < count; ++i)
      destination[i] = {static_cast<uint8_t>(255 - source[i].b), static_cast<uint8_t>(255 - source[i].g),
                        static_cast<uint8_t>(255 - source[i].r), source[i].a};
    return true;
  }
  bool TransformLine48To32(const _ORVZPIXEL48* source, _ORVZPIXEL32* destination, uint32_t count) override {
    if (++m_calls48 == m_fail48) return false;
    m_wide.assign(source, source + count);
    for (uint32_t i = 0; i < count; ++i)
      destination[i] = {static_cast<uint8_t>(source[i].b >> 8), static_cast<uint8_t>(source[i].g & 0xFF),
                        static_cast<uint8_t>(source[i].r >> 8), 0x55};
    return true;
  }
  int m_calls32 = 0;
  int m_calls48 = 0;
  int m_fail32 = 0;
  int m_fail48 = 0;
  std::vector<_ORVZPIXEL48> m_wide;
};

class CancelAt : public OrvZProgress {
 public:
  explicit CancelAt(int asks) : m_asks(asks) {}
  bool IsCancel() override { return ++m_seen > m_asks; }
  int m_asks;
  int m_seen = 0;
};

using orvtest::RefusingIO;

// The shared image fixture, with images of one repeated fill byte and helpers to paint and read
// random 32-bit pixels.
class TransformImages : public orvtest::TccbImages {
 public:
  using TccbImages::TccbImages;
  OrvZTccb* New(int32_t bpp = 4, uint8_t fill = 0) {
    return TccbImages::New(bpp, std::vector<uint8_t>(static_cast<size_t>(bpp), fill));
  }
  // Random pixels written over `rect`, also kept in `pixels` (row-major over the rectangle).
  std::vector<_ORVZPIXEL32> Paint(OrvZTccb* image, const _ORVZRECT& rect, uint32_t seed) {
    std::mt19937 random(seed);
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    std::vector<_ORVZPIXEL32> pixels(static_cast<size_t>(w) * h);
    for (_ORVZPIXEL32& p : pixels) {
      const uint32_t v = static_cast<uint32_t>(random());
      std::memcpy(&p, &v, 4);
    }
    EXPECT_EQ(image->WriteRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
    return pixels;
  }
  std::vector<_ORVZPIXEL32> Read(OrvZTccb* image, const _ORVZRECT& rect) {
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    std::vector<_ORVZPIXEL32> pixels(static_cast<size_t>(w) * h);
    EXPECT_EQ(image->ReadRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
    return pixels;
  }
};

bool SamePixels(const std::vector<_ORVZPIXEL32>& a, const std::vector<_ORVZPIXEL32>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 4) == 0;
}

// ---- one line through the 48-bit conversion ----

TEST(OrvZcmsTransformLineTest, WideningWithAndWithoutAPosition) {
  FakeTransform transform;
  const _ORVZPIXEL32 source[2] = {{10, 20, 30, 99}, {10, 20, 30, 99}};
  _ORVZPIXEL32 out[2];
  struct Case {
    int32_t x, y;
    _ORVZPIXEL48 first, second;
  };
  const Case cases[] = {
      {0, 0, {2560, 5120, 7680}, {2688, 5248, 7808}},
      {OrvZcmsTransform::kNoPosition, OrvZcmsTransform::kNoPosition, {2560, 5120, 7680}, {2560, 5120, 7680}},
      // Only both coordinates at the marker mean "no position".
      {OrvZcmsTransform::kNoPosition, 0, {2560, 5120, 7680}, {2688, 5248, 7808}},
      // Negative positions index the matrix by their low two bits: (-1, -2) is column 3 of row 2.
      {-1, -2, {2560 + 144, 5120 + 144, 7680 + 144}, {2560 + 48, 5120 + 48, 7680 + 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ASSERT_TRUE(transform.TranslateLine32Via48(source, out, 2, c.x, c.y));
    ASSERT_EQ(transform.m_wide.size(), 2u);
    EXPECT_EQ(std::memcmp(&transform.m_wide[0], &c.first, 6), 0);
    EXPECT_EQ(std::memcmp(&transform.m_wide[1], &c.second, 6), 0);
    // The fourth byte is the source's, whatever the conversion wrote.
    EXPECT_EQ(out[0].a, 99);
    EXPECT_EQ(out[1].a, 99);
  }
}

TEST(OrvZcmsTransformLineTest, DitherCoversEveryStepOnceInEachFourByFourSquare) {
  FakeTransform transform;
  std::vector<_ORVZPIXEL32> line(8, _ORVZPIXEL32{255, 255, 255, 7});
  std::vector<_ORVZPIXEL32> out(8);
  std::set<int> steps;
  for (int32_t y = 5; y < 9; ++y) {
    ASSERT_TRUE(transform.TranslateLine32Via48(line.data(), out.data(), 8, 13, y));
    for (int i = 0; i < 8; ++i) {
      const int d = transform.m_wide[i].g - 255 * 256;
      EXPECT_EQ(d % 16, 0);
      if (i < 4) steps.insert(d);
      // The pattern repeats every four pixels.
      EXPECT_EQ(transform.m_wide[i].g, transform.m_wide[(i + 4) % 8].g);
    }
  }
  EXPECT_EQ(steps.size(), 16u);
  EXPECT_EQ(*steps.rbegin(), 240);  // 255 x 256 + 240 = 65520, the largest widened value
  // Row 3, column 0 holds 240.
  ASSERT_TRUE(transform.TranslateLine32Via48(line.data(), out.data(), 1, 0, 3));
  EXPECT_EQ(transform.m_wide[0].b, 65520);
}

TEST(OrvZcmsTransformLineTest, CountZeroAndFailuresAndInPlaceLines) {
  FakeTransform transform;
  _ORVZPIXEL32 line[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  EXPECT_FALSE(transform.TranslateLine32Via48(line, line, 0, 0, 0));
  EXPECT_EQ(transform.m_calls48, 0);
  // A failed conversion leaves the fourth bytes as the conversion wrote them.
  transform.m_fail48 = 1;
  _ORVZPIXEL32 out[3] = {};
  EXPECT_FALSE(transform.TranslateLine32Via48(line, out, 3, 0, 0));
  // In place the fourth bytes survive the conversion that overwrote them.
  ASSERT_TRUE(
      transform.TranslateLine32Via48(line, line, 3, OrvZcmsTransform::kNoPosition, OrvZcmsTransform::kNoPosition));
  EXPECT_EQ(line[0].a, 4);
  EXPECT_EQ(line[1].a, 8);
  EXPECT_EQ(line[2].a, 12);
  EXPECT_EQ(line[2].b, 9);
  EXPECT_EQ(line[2].r, 11);
}

TEST(OrvZcmsTransformLineTest, BaseOperationsThatDoNothing) {
  FakeTransform transform;
  EXPECT_FALSE(transform.TransformDIB(nullptr));
  EXPECT_EQ(transform.AddCacheKey(nullptr), -1);
}

// ---- tiled images ----

TEST(OrvZcmsTransformImageTest, LineByLineEqualsThePerLineConversion) {
  TransformImages images;
  OrvZTccb* source = images.New();
  OrvZTccb* destination = images.New(4, 0x11);
  ASSERT_NE(source, nullptr);
  // Negative coordinates, several blocks, not aligned to them.
  const _ORVZRECT rect{-150, -37, 170, 140};
  const std::vector<_ORVZPIXEL32> pixels = images.Paint(source, rect, 7);
  FakeTransform transform;
  ASSERT_EQ(transform.TransformTccb(destination, source, &rect, nullptr), 0);
  std::vector<_ORVZPIXEL32> expected(pixels.size());
  ASSERT_TRUE(transform.TransformLine32(pixels.data(), expected.data(), static_cast<uint32_t>(pixels.size())));
  EXPECT_TRUE(SamePixels(images.Read(destination, rect), expected));
  // Nothing outside the rectangle was written.
  uint32_t p = 0;
  ASSERT_EQ(destination->GetPixel(rect.left - 1, rect.top, &p), 0);
  EXPECT_EQ(p, 0x11111111u);
  _ORVZRECT updated;
  destination->GetValidRect(&updated);
  EXPECT_EQ(std::memcmp(&updated, &rect, sizeof rect), 0);
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZcmsTransformImageTest, Via48IsAnchoredToImageCoordinates) {
  TransformImages images;
  OrvZTccb* source = images.New();
  OrvZTccb* destination = images.New();
  const _ORVZRECT rect{-3, 5, 60, 9};
  const std::vector<_ORVZPIXEL32> pixels = images.Paint(source, rect, 8);
  FakeTransform transform;
  ASSERT_EQ(transform.TranslateImage32Via48(destination, source, &rect, nullptr), 0);
  const std::vector<_ORVZPIXEL32> got = images.Read(destination, rect);
  const int32_t w = rect.right - rect.left;
  FakeTransform line;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    std::vector<_ORVZPIXEL32> expected(static_cast<size_t>(w));
    const size_t row = static_cast<size_t>(y - rect.top) * w;
    ASSERT_TRUE(line.TranslateLine32Via48(&pixels[row], expected.data(), w, rect.left, y));
    EXPECT_EQ(std::memcmp(&got[row], expected.data(), expected.size() * 4), 0) << "line " << y;
    EXPECT_EQ(got[row].a, pixels[row].a);
  }

  // In place through a duplicate: the same result, and the duplicate is gone afterwards.
  const int32_t count = images.m_section->GetTccbCount();
  ASSERT_EQ(transform.TranslateImage32Via48InPlace(source, &rect, nullptr), 0);
  EXPECT_TRUE(SamePixels(images.Read(source, rect), got));
  EXPECT_EQ(images.m_section->GetTccbCount(), count);
}

TEST(OrvZcmsTransformImageTest, RefusedImagesAndRectangles) {
  TransformImages images;
  FakeTransform transform;
  OrvZTccb* four = images.New();
  OrvZTccb* eight = images.New(8);
  OrvZTccb* three = images.New(3);
  const _ORVZRECT rect{0, 0, 4, 4};
  using Op = int16_t (OrvZcmsTransform::*)(OrvZTccb*, OrvZTccb*, const _ORVZRECT*, OrvZProgress*);
  for (Op op : {Op{&OrvZcmsTransform::TransformTccb}, Op{&OrvZcmsTransform::TranslateImage32Via48}}) {
    EXPECT_EQ((transform.*op)(eight, four, &rect, nullptr), -1);
    EXPECT_EQ((transform.*op)(four, eight, &rect, nullptr), -1);
    EXPECT_EQ((transform.*op)(four, three, &rect, nullptr), -1);
    EXPECT_EQ((transform.*op)(nullptr, four, &rect, nullptr), -1);
    // A source never written has an empty updated rectangle.
    EXPECT_EQ((transform.*op)(four, images.New(), nullptr, nullptr), -1);
    const _ORVZRECT empty{5, 5, 5, 9};
    EXPECT_EQ((transform.*op)(four, four, &empty, nullptr), -1);
  }
  EXPECT_EQ(transform.m_calls32 + transform.m_calls48, 0);
  EXPECT_EQ(transform.TransformTccbInPlace(nullptr, &rect, nullptr), -1);
  EXPECT_EQ(transform.TranslateImage32Via48InPlace(nullptr, &rect, nullptr), -1);
}

TEST(OrvZcmsTransformImageTest, CancelAndFailedLinesKeepWhatWasWritten) {
  TransformImages images;
  OrvZTccb* source = images.New();
  const _ORVZRECT rect{0, 0, 20, 6};
  const std::vector<_ORVZPIXEL32> pixels = images.Paint(source, rect, 9);
  struct Case {
    const char* name;
    int cancelAfter;  // cancel queries answered "go on"
    int fail32;       // line conversion that fails
    int16_t status;
    int32_t lines;  // lines converted
  };
  const Case cases[] = {
      {"cancel before the first line", 0, 0, 1, 0},
      {"cancel before the fourth line", 3, 0, 1, 3},
      {"failure on the third line", 100, 3, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvZTccb* destination = images.New(4, 0x22);
    FakeTransform transform;
    transform.m_fail32 = c.fail32;
    CancelAt progress(c.cancelAfter);
    EXPECT_EQ(transform.TransformTccb(destination, source, nullptr, &progress), c.status);
    const std::vector<_ORVZPIXEL32> got = images.Read(destination, rect);
    FakeTransform line;
    for (int32_t y = 0; y < 6; ++y) {
      const size_t row = static_cast<size_t>(y) * 20;
      std::vector<_ORVZPIXEL32> expected(20, _ORVZPIXEL32{0x22, 0x22, 0x22, 0x22});
      if (y < c.lines) line.TransformLine32(&pixels[row], expected.data(), 20);
      EXPECT_EQ(std::memcmp(&got[row], expected.data(), 80), 0) << "line " << y;
    }
    _ORVZRECT updated;
    destination->GetValidRect(&updated);
    EXPECT_EQ(updated.bottom - updated.top, c.lines);
  }
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZcmsTransformImageTest, InPlaceOnOneLineLeavesTheRestAndTheImageCount) {
  TransformImages images;
  OrvZTccb* image = images.New();
  const _ORVZRECT all{0, 0, 30, 5};
  const std::vector<_ORVZPIXEL32> pixels = images.Paint(image, all, 10);
  const int32_t count = images.m_section->GetTccbCount();
  FakeTransform transform;
  const _ORVZRECT line{0, 2, 30, 3};
  ASSERT_EQ(transform.TransformTccbInPlace(image, &line, nullptr), 0);
  EXPECT_EQ(images.m_section->GetTccbCount(), count);
  const std::vector<_ORVZPIXEL32> got = images.Read(image, all);
  std::vector<_ORVZPIXEL32> expected = pixels;
  transform.TransformLine32(&pixels[60], &expected[60], 30);
  EXPECT_TRUE(SamePixels(got, expected));
}

TEST(OrvZcmsTransformImageTest, FailedLineAccessReturnsItsStatus) {
  RefusingIO io;
  TransformImages images(3, &io);
  OrvZTccb* source = images.New();
  OrvZTccb* destination = images.New();
  // One block column, six blocks tall, through a pool of three: the first blocks written are
  // paged out when the conversion starts, and reading them back is refused.
  const _ORVZRECT rect{0, 0, source->GetBlockWidth(), 6 * source->GetBlockHeight()};
  const std::vector<_ORVZPIXEL32> pixels = images.Paint(source, rect, 11);
  io.m_refuseRead = true;
  FakeTransform transform;
  const int16_t status = transform.TransformTccb(destination, source, &rect, nullptr);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 1);
  EXPECT_EQ(transform.m_calls32, 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseRead = false;
  ASSERT_EQ(transform.TransformTccb(destination, source, &rect, nullptr), 0);
  std::vector<_ORVZPIXEL32> expected(pixels.size());
  transform.TransformLine32(pixels.data(), expected.data(), static_cast<uint32_t>(pixels.size()));
  EXPECT_TRUE(SamePixels(images.Read(destination, rect), expected));
}

}  // namespace
