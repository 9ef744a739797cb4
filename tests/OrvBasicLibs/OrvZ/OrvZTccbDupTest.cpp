#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualRemap.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlock = 4096;  // 4-byte pixels: 32 x 32 blocks
constexpr uint32_t kFill = 0xFF101010;

class Images {
 public:
  Images() {
    EXPECT_EQ(m_manager.Init(256ll * kBlock, nullptr, 0, kBlock), 0);
    m_section = m_manager.CreateSection(0, "dup", m_folder.Path().c_str(), nullptr, 4096ll * kBlock);
  }
  OrvZTccb* New() { return m_section->NewTccb(4, &kFill, 4, -1, __LINE__, __FILE__, -1); }
  OrvZMemVirtual* Memory() { return m_section->GetVirtualMemory(); }

  orvtest::ScratchFolder m_folder;
  OrvZTccbManager m_manager;
  OrvZTccbSection* m_section = nullptr;
};

// Fills block (column, row) with one colour.
void PaintBlock(OrvZTccb* image, int32_t column, int32_t row, uint32_t colour) {
  OrvZTccbPixelBlock block;
  ASSERT_EQ(image->GetBlockForWrite(&block, column, row, true), 0);
  auto* pixels = reinterpret_cast<uint32_t*>(block.data);
  for (int32_t i = 0; i < 32 * 32; ++i) pixels[i] = colour;
  ASSERT_EQ(image->ReleaseBlock(&block, true), 0);
  image->AddUpdateRect(column * 32, row * 32, column * 32 + 32, row * 32 + 32);
}

uint32_t Pixel(OrvZTccb* image, int32_t x, int32_t y) {
  uint32_t value = 0;
  EXPECT_EQ(image->GetPixel(x, y, &value), 0);
  return value;
}

std::set<int32_t> Handles(OrvZTccb* image, int32_t columns, int32_t rows) {
  std::set<int32_t> handles;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) handles.insert(image->GetTableEntry(c, r));
  }
  return handles;
}

class CountingRemap : public OrvZMemVirtualRemap {
 public:
  void Remap(int32_t, int32_t) override { ++m_lCalls; }
  int32_t m_lCalls = 0;
};

}  // namespace

TEST(OrvZTccbDupTest, DupRectKeepsWholeBlocksAndDupWithoutCopyOnlyTheRectangle) {
  Images images;
  OrvZTccb* source = images.New();
  source->m_name = "photo";
  PaintBlock(source, 0, 0, 0xFFAA0000);
  const _ORVZRECT inside{4, 4, 10, 10};
  OrvZTccb* rect = source->DupRect(inside, -1, 0, nullptr);
  OrvZTccb* exact = source->DupWithoutCopy(inside, -1, 0, nullptr, nullptr);
  ASSERT_NE(rect, nullptr);
  ASSERT_NE(exact, nullptr);
  EXPECT_STREQ(rect->m_name.GetString(), "photo-DupRct");
  EXPECT_STREQ(exact->m_name.GetString(), "photo-DupWco");
  EXPECT_EQ(rect->GetTableEntry(0, 0), source->GetTableEntry(0, 0));  // shared, no pixel copied
  EXPECT_EQ(Pixel(rect, 0, 0), 0xFFAA0000u);
  EXPECT_EQ(Pixel(rect, 31, 31), 0xFFAA0000u);
  EXPECT_EQ(Pixel(exact, 4, 4), 0xFFAA0000u);
  EXPECT_EQ(Pixel(exact, 9, 9), 0xFFAA0000u);
  EXPECT_EQ(Pixel(exact, 3, 4), kFill);
  EXPECT_EQ(Pixel(exact, 10, 9), kFill);
  EXPECT_EQ(Pixel(exact, 31, 31), kFill);
  EXPECT_EQ(Pixel(source, 31, 31), 0xFFAA0000u);
  _ORVZRECT valid{};
  exact->GetValidRect(&valid);
  EXPECT_EQ(valid.left, 4);
  EXPECT_EQ(valid.right, 10);
}

TEST(OrvZTccbDupTest, ARectangleOutsideTheWrittenAreaGivesAnEmptyImage) {
  Images images;
  OrvZTccb* source = images.New();
  PaintBlock(source, 0, 0, 0xFF00AA00);
  // Touches block (0, 0) but not the written area.
  const _ORVZRECT outside{40, 40, 50, 50};
  OrvZTccb* copy = source->DupRect({-20, -20, -1, 40}, -1, 0, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_lRowCount, 0);
  EXPECT_EQ(copy->m_rcUpdated.left, INT32_MAX);
  OrvZTccb* none = source->DupRect(outside, -1, 0, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->m_lRowCount, 0);
  EXPECT_EQ(Pixel(none, 45, 45), kFill);
  // An image without blocks and a compatible copy read the same fill and share it.
  OrvZTccb* blank = images.New();
  OrvZTccb* dup = blank->DupWithManager(-1, 0, nullptr);
  OrvZTccb* compatible = source->DupCompatible(0, 0, nullptr);
  ASSERT_NE(dup, nullptr);
  ASSERT_NE(compatible, nullptr);
  EXPECT_EQ(dup->m_lRowCount, 0);
  EXPECT_EQ(dup->GetFillHandle(), blank->GetFillHandle());
  EXPECT_STREQ(dup->m_name.GetString(), "");
  EXPECT_EQ(images.m_section->GetTccb(0), compatible);
  EXPECT_EQ(compatible->m_lRowCount, 0);
  EXPECT_EQ(compatible->GetBlockWidth(), 32);
  EXPECT_EQ(Pixel(compatible, 5, 5), kFill);
  EXPECT_EQ(compatible->GetCreatorLine(), source->GetCreatorLine());
}

TEST(OrvZTccbOptimizeTest, AUniformImageEndsWithOneSharedBlockAndAWriteSplitsItAgain) {
  Images images;
  OrvZTccb* image = images.New();
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) PaintBlock(image, c, r, 0xFF345678);
  }
  EXPECT_EQ(Handles(image, 4, 4).size(), 16u);
  ASSERT_EQ(image->Optimize(nullptr, true, nullptr), 0);
  const std::set<int32_t> after = Handles(image, 4, 4);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(images.Memory()->GetInUseCount(), 2);  // the shared block and the fill
  const uint32_t dot = 0xFF000001;
  ASSERT_EQ(image->SetPixel(33, 33, &dot), 0);
  EXPECT_NE(image->GetTableEntry(1, 1), *after.begin());
  EXPECT_EQ(image->GetTableEntry(2, 2), *after.begin());
  EXPECT_EQ(Pixel(image, 65, 65), 0xFF345678u);
}

TEST(OrvZTccbOptimizeTest, PairwiseAndHashedPassesShareTheSameBlocks) {
  for (int32_t count : {29, 30}) {
    Images images;
    OrvZTccb* image = images.New();
    for (int32_t i = 0; i < count; ++i) PaintBlock(image, i, 0, 0xFF000000u + static_cast<uint32_t>(i % 3));
    ASSERT_EQ(image->Optimize(nullptr, true, nullptr), 0);
    EXPECT_EQ(Handles(image, count, 1).size(), 3u) << count;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(image->GetTableEntry(i, 0), image->GetTableEntry(i % 3, 0)) << count << " " << i;
    }
  }
}

TEST(OrvZTccbOptimizeTest, AContentBlockEqualToTheFillNeverMergesWithTheFillBlock) {
  Images images;
  OrvZTccb* image = images.New();
  PaintBlock(image, 0, 0, kFill);
  PaintBlock(image, 1, 0, kFill);
  ASSERT_EQ(image->Optimize(nullptr, true, nullptr), 0);
  EXPECT_EQ(image->GetTableEntry(0, 0), image->GetTableEntry(1, 0));
  EXPECT_NE(image->GetTableEntry(0, 0), image->GetFillHandle());
  // The two-image form merges the two fill blocks with each other.
  OrvZTccb* other = images.New();
  ASSERT_NE(other->GetFillHandle(), image->GetFillHandle());
  ASSERT_EQ(images.m_section->Optimize(image, other, nullptr, false, true, nullptr, nullptr), 0);
  EXPECT_EQ(other->GetFillHandle(), image->GetFillHandle());
}

TEST(OrvZTccbOptimizeTest, DuplicatesOptimisedAgainstEachOtherMakeNoMergeCalls) {
  Images images;
  OrvZTccb* image = images.New();
  for (int32_t c = 0; c < 5; ++c) PaintBlock(image, c, 0, 0xFF000000u + static_cast<uint32_t>(c));
  OrvZTccb* copy = image->DupWithManager(-1, 0, nullptr);
  ASSERT_NE(copy, nullptr);
  CountingRemap remap;
  ASSERT_EQ(images.m_section->Optimize(image, copy, nullptr, false, true, nullptr, &remap), 0);
  EXPECT_EQ(remap.m_lCalls, 0);
  for (int32_t c = 0; c < 5; ++c) {
    OrvZMemVirtualHandle info;
    images.Memory()->GetHandleInfo(image->GetTableEntry(c, 0), &info);
    EXPECT_EQ(info.m_lCheckSum, 0) << "a merge was tried at column " << c;
    EXPECT_EQ(info.m_lRefCount, 2);
  }
  // Equal blocks of two images at a placement merge and the other image follows.
  OrvZTccb* moved = images.New();
  PaintBlock(moved, 10, 10, 0xFF000002);
  const _ORVZRECT placement{320, 320, 352, 352};
  const _ORVZRECT area{64, 0, 96, 32};
  ASSERT_EQ(images.m_section->Optimize(image, moved, &area, false, true, &placement, &remap), 0);
  EXPECT_EQ(moved->GetTableEntry(10, 10), image->GetTableEntry(2, 0));
  // One merge for the block, one for the two equal fill blocks.
  EXPECT_EQ(remap.m_lCalls, 2);
  EXPECT_EQ(moved->GetFillHandle(), image->GetFillHandle());
}
