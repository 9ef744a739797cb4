#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlock = 65536;

class Images {
 public:
  explicit Images(int32_t poolBlocks = 32) {
    EXPECT_EQ(m_manager.Init(static_cast<int64_t>(poolBlocks) * kBlock, nullptr, 0, kBlock), 0);
    m_section = m_manager.CreateSection(0, "main", m_folder.Path().c_str(), nullptr, 1024ll * kBlock);
    EXPECT_NE(m_section, nullptr);
  }
  OrvZTccb* New(int32_t bytesPerPixel, uint32_t fill = 0) {
    return m_section->NewTccb(bytesPerPixel, &fill, 4, -1, __LINE__, __FILE__, -1);
  }
  OrvZMemVirtual* Memory() { return m_section->GetVirtualMemory(); }
  int32_t RefCount(int32_t handle) {
    OrvZMemVirtualHandle info;
    Memory()->GetHandleInfo(handle, &info);
    return info.m_lRefCount;
  }

  orvtest::ScratchFolder m_folder;
  OrvZTccbManager m_manager;
  OrvZTccbSection* m_section = nullptr;
};

uint32_t Pixel(OrvZTccb* image, int32_t x, int32_t y) {
  uint32_t value = 0xDEADBEEF;
  EXPECT_EQ(image->GetPixel(x, y, &value), 0);
  return value;
}

}  // namespace

TEST(OrvZTccbTest, BlockGeometryFollowsTheBytesPerPixel) {
  Images images;
  struct Case {
    int32_t bytes, width, height;
  };
  for (const Case& c : {Case{1, 256, 256}, Case{2, 256, 128}, Case{3, 256, 85}, Case{4, 128, 128}, Case{6, 128, 85},
                        Case{8, 128, 64}, Case{16, 64, 64}}) {
    OrvZTccb* image = images.New(c.bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBlockWidth(), c.width) << c.bytes;
    EXPECT_EQ(image->GetBlockHeight(), c.height) << c.bytes;
    EXPECT_EQ(image->GetBitsPerPixel(), c.bytes * 8);
  }
  // 256 x 85 pixels of 3 bytes leave 256 bytes of each block over.
  EXPECT_EQ(kBlock - 256 * 85 * 3, 256);
}

TEST(OrvZTccbTest, NegativeCoordinatesUseFloorDivision) {
  Images images;
  OrvZTccb* image = images.New(4, 0x11223344);
  EXPECT_EQ(Pixel(image, -5000, -7), 0x11223344u);
  const _ORVZRECT range = image->GetBlockRange({-1, -129, 1, 128});
  EXPECT_EQ(range.left, -1);
  EXPECT_EQ(range.top, -2);
  EXPECT_EQ(range.right, 1);
  EXPECT_EQ(range.bottom, 1);
  const _ORVZRECT inner = image->GetInnerBlockRange({-129, -128, 256, 255});
  EXPECT_EQ(inner.left, -1);
  EXPECT_EQ(inner.top, -1);
  EXPECT_EQ(inner.right, 2);
  EXPECT_EQ(inner.bottom, 1);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_EQ(valid.left | valid.top | valid.right | valid.bottom, 0);
  EXPECT_EQ(image->m_rcUpdated.left, INT32_MAX);  // the empty marker
}

TEST(OrvZTccbTest, SetPixelAtMinusOneLandsInTheLastPixelOfBlockMinusOne) {
  Images images;
  OrvZTccb* image = images.New(4);
  const uint32_t red = 0xFFFF0000;
  ASSERT_EQ(image->SetPixel(-1, -1, &red), 0);
  EXPECT_NE(image->GetTableEntry(-1, -1), -1);
  OrvZTccbPixelBlock block;
  ASSERT_EQ(image->GetBlock(&block, -1, -1), 0);
  uint32_t last = 0;
  std::memcpy(&last, block.data + (128 * 128 - 1) * 4, 4);
  EXPECT_EQ(last, red);
  ASSERT_EQ(image->ReleaseBlock(&block, false), 0);
  EXPECT_EQ(image->ReleaseBlock(&block, false), ORVZ_TCCB_NOT_LOCKED);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_EQ(valid.left, -1);
  EXPECT_EQ(valid.top, -1);
  EXPECT_EQ(valid.right, 0);
  EXPECT_EQ(valid.bottom, 0);
}

TEST(OrvZTccbTest, WritingTheValueAPixelHasCreatesNoBlockButGrowsTheUpdatedRectangle) {
  Images images;
  OrvZTccb* image = images.New(4, 0x80808080);
  const int32_t fillRefs = images.RefCount(image->GetFillHandle());
  const int32_t inUse = images.Memory()->GetInUseCount();
  const uint32_t same = 0x80808080;
  ASSERT_EQ(image->SetPixel(300, 400, &same), 0);
  EXPECT_EQ(image->GetTableEntry(2, 3), -1);
  EXPECT_EQ(image->m_lRowCount, 0);
  EXPECT_EQ(images.RefCount(image->GetFillHandle()), fillRefs);
  EXPECT_EQ(images.Memory()->GetInUseCount(), inUse);
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  EXPECT_EQ(valid.left, 300);
  EXPECT_EQ(valid.bottom, 401);
  // A write lock on an absent block released unmodified leaves nothing behind either.
  OrvZTccbPixelBlock block;
  ASSERT_EQ(image->GetBlockForWrite(&block, 9, 9, false), 0);
  EXPECT_TRUE(block.fresh);
  ASSERT_EQ(image->ReleaseBlock(&block, false), 0);
  EXPECT_EQ(image->GetTableEntry(9, 9), -1);
  EXPECT_EQ(images.RefCount(image->GetFillHandle()), fillRefs);
  EXPECT_EQ(images.Memory()->GetInUseCount(), inUse);
  EXPECT_EQ(image->GetBlockForWrite(&block, ORVZ_TCCB_FILL_POSITION, ORVZ_TCCB_FILL_POSITION, false), ORVZ_TCCB_FAILED);
}

TEST(OrvZTccbTest, ASharedBlockIsCopiedOnWriteAndTheOtherImageKeepsItsPixels) {
  Images images;
  OrvZTccb* source = images.New(4);
  const uint32_t blue = 0xFF0000FF;
  ASSERT_EQ(source->SetPixel(10, 10, &blue), 0);
  OrvZTccb* copy = source->DupWithManager(-1, 0, nullptr);
  ASSERT_NE(copy, nullptr);
  const int32_t shared = source->GetTableEntry(0, 0);
  EXPECT_EQ(copy->GetTableEntry(0, 0), shared);
  EXPECT_EQ(images.RefCount(shared), 2);
  const uint32_t green = 0xFF00FF00;
  ASSERT_EQ(copy->SetPixel(10, 10, &green), 0);
  EXPECT_NE(copy->GetTableEntry(0, 0), shared);
  EXPECT_EQ(images.RefCount(shared), 1);
  EXPECT_EQ(Pixel(source, 10, 10), blue);
  EXPECT_EQ(Pixel(copy, 10, 10), green);
  EXPECT_EQ(Pixel(copy, 11, 10), 0u);
}

TEST(OrvZTccbTest, AnImageDeletedWhileAnotherThreadHoldsAHandleLivesUntilTheHandleIsReleased) {
  Images images;
  OrvZTccb* image = images.New(4);
  const uint32_t value = 0x01020304;
  ASSERT_EQ(image->SetPixel(0, 0, &value), 0);
  OrvZTccbPixelBlock held;
  ASSERT_EQ(image->GetBlock(&held, 0, 0), 0);
  const int32_t inUse = images.Memory()->GetInUseCount();
  EXPECT_EQ(images.m_section->DeleteTccb(image), 0);
  EXPECT_EQ(images.m_section->GetTccbCount(), 0);
  EXPECT_EQ(images.m_section->DeleteTccb(image), ORVZ_TCCB_NOT_IN_SECTION);
  // The holder's bytes are still the image's and still there.
  uint32_t first = 0;
  std::memcpy(&first, held.data, 4);
  EXPECT_EQ(first, value);
  EXPECT_EQ(images.Memory()->GetInUseCount(), inUse);
  ASSERT_EQ(image->ReleaseBlock(&held, false), 0);  // the last handle deletes the image
  EXPECT_EQ(images.Memory()->GetInUseCount(), inUse - 2);
}

TEST(OrvZTccbSectionTest, ImageListsPositionsAndDeletes) {
  Images images;
  EXPECT_EQ(images.m_section->GetTccb(-1), nullptr);
  OrvZTccb* a = images.New(4);
  OrvZTccb* b = images.New(4);
  EXPECT_EQ(images.m_section->GetTccb(-1), b);
  OrvZTccb* first = images.m_section->NewTccb(1, nullptr, 0, 0, 1, "x", -1);
  EXPECT_EQ(images.m_section->GetTccb(0), first);
  EXPECT_EQ(images.m_section->NewTccb(1, nullptr, 0, 9, 1, "x", -1), nullptr);
  EXPECT_EQ(images.m_section->GetTccbCount(), 3);
  EXPECT_EQ(images.m_section->DeleteTccb(a), 0);
  EXPECT_EQ(images.m_section->DeleteTccb(a), ORVZ_TCCB_NOT_IN_SECTION);
  EXPECT_EQ(images.m_section->GetTccbCount(), 2);
  b->Release();
  EXPECT_EQ(images.m_section->GetTccb(-1), first);
  EXPECT_TRUE(images.m_section->CallTccbCallbacks());
}

TEST(OrvZTccbSectionTest, CallbacksRunInAscendingIdAndStopAtAZero) {
  Images images;
  OrvZTccb* late = images.New(4);
  OrvZTccb* early = images.m_section->NewTccb(4, nullptr, 0, 0, 1, "x", -1);
  std::vector<int32_t> order;
  auto callback = [](void* value, OrvZTccb* image) -> int32_t {
    static_cast<std::vector<int32_t>*>(value)->push_back(image->GetId());
    return 1;
  };
  late->m_pCallback = callback;
  late->m_pCallbackValue = &order;
  early->m_pCallback = callback;
  early->m_pCallbackValue = &order;
  EXPECT_TRUE(images.m_section->CallTccbCallbacks());
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], late->GetId());
  EXPECT_LT(order[0], order[1]);
  early->m_pCallback = [](void*, OrvZTccb*) -> int32_t { return 0; };
  EXPECT_FALSE(images.m_section->CallTccbCallbacks());
}

TEST(OrvZTccbManagerTest, SectionPathsGrowthStepsAndDeletes) {
  orvtest::ScratchFolder folder;
  OrvZTccbManager manager;
  ASSERT_EQ(manager.Init(8ll * kBlock, nullptr, 0, kBlock), 0);
  EXPECT_EQ(manager.Init(8ll * kBlock, nullptr, 0, kBlock), -10305);
  OrvZTccbSection* plain = manager.CreateSection(0, "one", folder.Path().c_str(), nullptr, 10ll * kBlock);
  OrvZTccbSection* slashed = manager.CreateSection(0, "two", (folder.Path() + "/").c_str(), nullptr, 70000ll * kBlock);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(slashed, nullptr);
  EXPECT_EQ(plain->GetTcsPath(), folder.Path() + "/one.tcs");
  EXPECT_EQ(slashed->GetTcsPath(), folder.Path() + "/two.tcs");
  EXPECT_EQ(plain->GetVirtualMemory()->GetPagingPath(), folder.Path() + "/one.vm0");
  EXPECT_EQ(plain->GetVirtualMemory()->GetGrowthStep(), 1);
  EXPECT_EQ(slashed->GetVirtualMemory()->GetGrowthStep(), 1024);
  // Names and paths beyond 512 characters are kept whole.
  std::string deep = folder.Path();
  for (int i = 0; i < 5; ++i) deep += "/" + std::string(120, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  const std::string longName(200, 'n');
  OrvZTccbSection* named = manager.CreateSection(0, longName.c_str(), deep.c_str(), nullptr, kBlock);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->GetName(), longName);
  EXPECT_EQ(named->GetTcsPath(), deep + "/" + longName + ".tcs");
  EXPECT_EQ(manager.m_sections.GetHead(), named);
  EXPECT_EQ(manager.DeleteSection(plain), 0);
  EXPECT_EQ(manager.DeleteSection(plain), -10401);
  EXPECT_EQ(manager.DeleteAllSections(), 0);
}
