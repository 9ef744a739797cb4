#include "OrvBasicLibs/OrvZ/OrvZLayerSharedData.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "platform/Memory.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kBlock = 65536;

class OrvZLayerSharedDataImages : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_manager.Init(16ll * kBlock, nullptr, 0, kBlock), 0);
    m_section = m_manager.CreateSection(0, "shared", m_folder.Path().c_str(), nullptr, 256ll * kBlock);
    ASSERT_NE(m_section, nullptr);
  }
  // A record holding images in slots 0, 2 and 5, a memory block and a level curve.
  OrvZLayerSharedData* Filled() {
    OrvZLayerSharedData* record = new OrvZLayerSharedData;
    const uint8_t fill[4] = {1, 2, 3, 4};
    for (int slot : {0, 2, 5}) record->m_pImages[slot] = m_section->NewTccb(4, fill, 4, -1, __LINE__, __FILE__, -1);
    record->m_lMemoryLength = 100;
    record->m_pMemory = platform::HeapAllocate(100);
    EXPECT_EQ(record->m_levels.SetInputCurve(2.2, 0, 65535, 0, 255), 0);
    return record;
  }
  orvtest::ScratchFolder m_folder;
  OrvZTccbManager m_manager;
  OrvZTccbSection* m_section = nullptr;
};

TEST_F(OrvZLayerSharedDataImages, ReleaseCountsDownAndTheLastOneFreesTheImages) {
  OrvZLayerSharedData* record = Filled();
  record->m_lRefCount = 3;
  EXPECT_EQ(m_section->GetTccbCount(), 3);
  EXPECT_EQ(record->Release(), 0);
  EXPECT_EQ(record->m_lRefCount, 2);
  EXPECT_EQ(record->Release(), 0);
  EXPECT_EQ(record->m_lRefCount, 1);
  EXPECT_EQ(m_section->GetTccbCount(), 3);
  // The last release deletes the images through their section and frees the record, the memory
  // block and the curve (the leak checker sees any that stay).
  EXPECT_EQ(record->Release(), 0);
  EXPECT_EQ(m_section->GetTccbCount(), 0);
}

TEST_F(OrvZLayerSharedDataImages, ReleaseWithoutReferencesChangesNothing) {
  OrvZLayerSharedData* record = Filled();
  for (int32_t count : {0, -2}) {
    record->m_lRefCount = count;
    EXPECT_EQ(record->Release(), -1);
    EXPECT_EQ(record->m_lRefCount, count);
    EXPECT_EQ(m_section->GetTccbCount(), 3);
  }
  delete record;
  EXPECT_EQ(m_section->GetTccbCount(), 0);
}

TEST(OrvZLayerSharedDataTest, EmptyRecordNeedsNoSection) {
  OrvZLayerSharedData* record = new OrvZLayerSharedData;
  record->AddRef();
  EXPECT_EQ(record->Release(), 0);
}

TEST_F(OrvZLayerSharedDataImages, AHolderHandedARecordReleasesTheOldOneAndSharesTheNew) {
  OrvZLayerSharedData* first = Filled();
  OrvZLayerSharedData* layer = nullptr;
  OrvZLayerSharedData* object = nullptr;
  OrvZLayerSharedData::Assign(&layer, first);
  OrvZLayerSharedData::Assign(&object, layer);
  EXPECT_EQ(first->m_lRefCount, 2);
  // Handing a holder the record it already holds must not free it on the way.
  OrvZLayerSharedData::Assign(&object, object);
  EXPECT_EQ(first->m_lRefCount, 2);
  OrvZLayerSharedData* second = new OrvZLayerSharedData;
  OrvZLayerSharedData::Assign(&layer, second);
  EXPECT_EQ(first->m_lRefCount, 1);
  EXPECT_EQ(second->m_lRefCount, 1);
  EXPECT_EQ(m_section->GetTccbCount(), 3);
  OrvZLayerSharedData::Assign(&object, nullptr);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(m_section->GetTccbCount(), 0);
  OrvZLayerSharedData::Assign(&layer, nullptr);
}

}  // namespace
