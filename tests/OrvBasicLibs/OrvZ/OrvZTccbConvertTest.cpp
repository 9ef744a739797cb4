#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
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
}

TEST(OrvZTccbConvertShareTest, CountedHandleOwnsAClone) {
  OrvZTccbConvertBase converter;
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
