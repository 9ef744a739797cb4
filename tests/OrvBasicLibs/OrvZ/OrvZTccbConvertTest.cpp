#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvert64to32.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertBase.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertShare.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kBlock = 65536;

class ConvertImages {
 public:
  ConvertImages() {
    EXPECT_EQ(m_manager.Init(64ll * kBlock, nullptr, 0, kBlock), 0);
    m_section = m_manager.CreateSection(0, "convert", m_folder.Path().c_str(), nullptr, 1024ll * kBlock);
  }
  OrvZTccb* New(std::vector<uint8_t> fill) {
    const int32_t bpp = static_cast<int32_t>(fill.size());
    return m_section->NewTccb(bpp, fill.data(), bpp, -1, __LINE__, __FILE__, -1);
  }
  orvtest::ScratchFolder m_folder;
  OrvZTccbManager m_manager;
  OrvZTccbSection* m_section = nullptr;
};

template <class T>
std::vector<T> ReadAll(OrvZTccb* image, const _ORVZRECT& rect, int perPixel) {
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  std::vector<T> pixels(static_cast<size_t>(w) * h * perPixel);
  EXPECT_EQ(image->ReadRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
  return pixels;
}

std::vector<uint16_t> Paint64(OrvZTccb* image, const _ORVZRECT& rect, uint32_t seed) {
  std::mt19937 random(seed);
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h * 4);
  for (uint16_t& v : pixels) v = static_cast<uint16_t>(random());
  EXPECT_EQ(image->WriteRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
  return pixels;
}

// Black and white levels of the full 16-bit range onto 0 ... 255.
struct DisplayLevels : OrvZTccbConvertParam {
  DisplayLevels() { SetInputCurve(1.0, 0, 65535, 0, 255); }
};

TEST(OrvZTccbConvertBaseTest, DestinationIsACopyAndConvertCopiesTheRectangle) {
  ConvertImages images;
  OrvZTccb* source = images.New({1, 2, 3, 4});
  ASSERT_NE(source, nullptr);
  std::vector<uint32_t> pixels(300 * 40);
  std::mt19937 random(3);
  for (uint32_t& p : pixels) p = static_cast<uint32_t>(random());
  const _ORVZRECT area{-20, -10, 280, 30};
  ASSERT_EQ(source->WriteRect(area, {0, 0, 300, 40}, pixels.data(), {300, 40}), 0);

  OrvZTccbConvertBase converter;
  OrvZTccb* copy = converter.CreateDestination(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSection(), source->GetSection());
  EXPECT_EQ(ReadAll<uint32_t>(copy, {-30, -20, 290, 40}, 1), ReadAll<uint32_t>(source, {-30, -20, 290, 40}, 1));

  OrvZTccb* target = images.New({0, 0, 0, 0});
  const _ORVZRECT part{5, 3, 200, 17};
  _ORVZRECT out{1, 1, 1, 1};
  ASSERT_EQ(converter.Convert(target, source, part, &out), 0);
  EXPECT_EQ(std::memcmp(&out, &part, sizeof part), 0);
  EXPECT_EQ(ReadAll<uint32_t>(target, part, 1), ReadAll<uint32_t>(source, part, 1));
  uint32_t outside = 1;
  ASSERT_EQ(target->GetPixel(4, 3, &outside), 0);
  EXPECT_EQ(outside, 0u);

  // A failed copy (8-byte pixels) zeroes the out-rectangle and reports the copy's status.
  OrvZTccb* wide = images.New(std::vector<uint8_t>(8, 0));
  out = {1, 1, 1, 1};
  EXPECT_NE(converter.Convert(wide, wide, part, &out), 0);
  EXPECT_EQ(out.left | out.top | out.right | out.bottom, 0);

  std::unique_ptr<OrvZTccbConvertBase> clone(converter.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(dynamic_cast<OrvZTccbConvert64to32*>(clone.get()), nullptr);
}

TEST(OrvZTccbConvert64to32Test, WithoutLevelsDestinationsAreOpaqueBlackAndNothingConverts) {
  ConvertImages images;
  OrvZTccb* source = images.New({1, 2, 3, 4, 5, 6, 7, 8});
  OrvZTccbConvert64to32 converter;
  OrvZTccb* destination = converter.CreateDestination(source);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->GetBytesPerPixel(), 4);
  uint8_t p[4];
  ASSERT_EQ(destination->GetPixel(-1000, 77, p), 0);
  EXPECT_EQ(std::memcmp(p, "\x00\x00\x00\xFF", 4), 0);
  Paint64(source, {0, 0, 10, 10}, 1);
  EXPECT_EQ(converter.Convert(destination, source, {0, 0, 10, 10}, nullptr), -1);
  _ORVZRECT updated;
  destination->GetValidRect(&updated);
  EXPECT_EQ(updated.right - updated.left, 0);
}

TEST(OrvZTccbConvert64to32Test, FillPixelAndRectanglesGoThroughTheLevels) {
  ConvertImages images;
  const uint16_t fill[4] = {0, 32767, 65535, 65535};
  std::vector<uint8_t> fillBytes(8);
  std::memcpy(fillBytes.data(), fill, 8);
  OrvZTccb* source = images.New(fillBytes);
  OrvZTccbConvert64to32 converter;
  ASSERT_EQ(converter.SetParam(DisplayLevels()), 0);
  OrvZTccb* destination = converter.CreateDestination(source);
  ASSERT_NE(destination, nullptr);
  uint32_t p = 0;
  ASSERT_EQ(destination->GetPixel(12345, -5, &p), 0);
  EXPECT_EQ(p, 0xFFFF7F00u);

  const _ORVZRECT rect{-70, -30, 300, 90};
  const std::vector<uint16_t> pixels = Paint64(source, rect, 2);
  _ORVZRECT out;
  ASSERT_EQ(converter.Convert(destination, source, rect, &out), 0);
  // The out-rectangle covers the rectangle (widened to whole blocks).
  EXPECT_LE(out.left, rect.left);
  EXPECT_LE(out.top, rect.top);
  EXPECT_GE(out.right, rect.right);
  EXPECT_GE(out.bottom, rect.bottom);
  std::vector<uint32_t> expected(pixels.size() / 4);
  DisplayLevels().ConvertLine64(expected.data(), pixels.data(), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(ReadAll<uint32_t>(destination, rect, 1), expected);

  // Depths other than 64 into 32 bits are refused.
  OrvZTccb* four = images.New({0, 0, 0, 0});
  EXPECT_EQ(converter.Convert(four, four, rect, nullptr), -1);
  EXPECT_EQ(converter.Convert(source, source, rect, nullptr), -1);
}

TEST(OrvZTccbConvert64to32Test, ClonesAndParametersAreDeepCopies) {
  ConvertImages images;
  const uint16_t fill[4] = {40000, 40000, 40000, 65535};
  std::vector<uint8_t> fillBytes(8);
  std::memcpy(fillBytes.data(), fill, 8);
  OrvZTccb* source = images.New(fillBytes);

  DisplayLevels levels;
  OrvZTccbConvert64to32 converter;
  ASSERT_EQ(converter.SetParam(levels), 0);
  EXPECT_NE(converter.GetParam(), &levels);
  std::unique_ptr<OrvZTccbConvertBase> clone(converter.Clone());
  ASSERT_NE(clone, nullptr);
  // A later parameter change of the original reaches neither the clone nor the given record.
  OrvZTccbConvertParam darker;
  darker.SetInputCurve(1.0, 0, 65535, 0, 100);
  ASSERT_EQ(converter.SetParam(darker), 0);
  uint32_t a = 0, b = 0;
  OrvZTccb* fromOriginal = converter.CreateDestination(source);
  OrvZTccb* fromClone = clone->CreateDestination(source);
  ASSERT_EQ(fromOriginal->GetPixel(0, 0, &a), 0);
  ASSERT_EQ(fromClone->GetPixel(0, 0, &b), 0);
  EXPECT_EQ(a, 0xFF3D3D3Du);  // 40000 x 100 / 65535 = 61.0
  EXPECT_EQ(b, 0xFF9B9B9Bu);  // 40000 x 255 / 65535 = 155.6

  // A copy that cannot be made keeps the old parameters.
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(converter.SetParam(levels), -10003);
  }
  OrvZTccb* again = converter.CreateDestination(source);
  ASSERT_EQ(again->GetPixel(0, 0, &a), 0);
  EXPECT_EQ(a, 0xFF3D3D3Du);
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(converter.Clone(), nullptr);
  }
}

TEST(OrvZTccbConvertShareTest, CountedHandleOwnsAClone) {
  OrvZTccbConvert64to32 converter;
  ASSERT_EQ(converter.SetParam(DisplayLevels()), 0);
  EXPECT_EQ(OrvZTccbConvertShare::Create(nullptr), nullptr);
  OrvZTccbConvertShare* share = OrvZTccbConvertShare::Create(&converter);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->m_lRefCount, 1);
  ASSERT_NE(share->GetConverter(), nullptr);
  EXPECT_NE(share->GetConverter(), &converter);
  share->m_lRefCount = 2;
  EXPECT_EQ(share->Release(), 0);
  EXPECT_EQ(share->m_lRefCount, 1);
  // The last release deletes converter and handle (the leak checker sees either left behind).
  EXPECT_EQ(share->Release(), 0);

  OrvZTccbConvertShare* spent = OrvZTccbConvertShare::Create(&converter);
  spent->m_lRefCount = 0;
  EXPECT_EQ(spent->Release(), -1);
  spent->m_lRefCount = 1;
  EXPECT_EQ(spent->Release(), 0);

  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(OrvZTccbConvertShare::Create(&converter), nullptr);
}

}  // namespace
