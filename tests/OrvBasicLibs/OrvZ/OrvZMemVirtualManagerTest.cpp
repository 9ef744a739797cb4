#include "OrvBasicLibs/OrvZ/OrvZBitArray.h"
#include "OrvBasicLibs/OrvZ/OrvZMemAlloc.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kBlock = 256;

// The heap allocator with a byte cap.
class CappedAlloc : public OrvZMemAlloc {
 public:
  explicit CappedAlloc(uint64_t cap) : m_cap(cap) {}
  uint64_t GetLimit() override { return m_cap; }
  uint64_t m_cap;
};

// The heap allocator that grows in place (as reserved address space does): it keeps the first
// range at its largest size.
class InPlaceAlloc : public OrvZMemAlloc {
 public:
  void* AllocRaw(uint64_t) override { return m_range.data(); }
  void* ReallocRaw(void* address, uint64_t newSize, uint64_t) override {
    return newSize <= m_range.size() ? address : nullptr;
  }
  void FreeRaw(void*, uint64_t) override {}
  bool MayMove() override { return false; }
  std::vector<uint8_t> m_range = std::vector<uint8_t>(64 * kBlock + kBlock);
};

class Pool {
 public:
  Pool(int32_t blocks, OrvZMemAlloc* allocator = nullptr) {
    EXPECT_EQ(m_manager.Init(kBlock, blocks, allocator), 0);
    m_store = m_manager.NewMemVirtual(0, m_folder.PathOf("s").c_str(), nullptr, 8, 1024);
  }
  ~Pool() { m_manager.Release(); }
  int32_t Write(uint8_t value) {
    const int32_t index = m_store->Alloc();
    void* memory = m_store->LockWrite(index, true);
    EXPECT_NE(memory, nullptr);
    if (memory == nullptr) return index;
    std::memset(memory, value, kBlock);
    int32_t at = index;
    EXPECT_EQ(m_store->UnlockWrite(&at, memory, true), 0);
    return index;
  }
  uint8_t Read(int32_t index) {
    auto* memory = static_cast<uint8_t*>(m_store->LockRead(index));
    if (memory == nullptr) return 0;
    const uint8_t value = memory[kBlock - 1];
    m_store->UnlockRead(index);
    return value;
  }
  bool Resident(int32_t index) { return !m_store->IsPagedOut(index); }

  orvtest::ScratchFolder m_folder;
  OrvZMemVirtualManager m_manager;
  OrvZMemVirtual* m_store = nullptr;
};

}  // namespace

TEST(OrvZBitArrayTest, FindsStopAtTheLastBitAndFlipsTakeTheFirstFreeOne) {
  OrvZBitArray bits;
  EXPECT_EQ(bits.Init(0), ORVZ_BITARRAY_FAILED);
  ASSERT_EQ(bits.Init(70), 0);
  EXPECT_EQ(bits.FindAndFlip(0, false), 0);
  EXPECT_EQ(bits.FindAndFlip(0, false), 1);
  bits.SetBit(64);
  EXPECT_EQ(bits.Find(2, true), 64);
  EXPECT_EQ(bits.Find(2, true, 63), -1);
  EXPECT_EQ(bits.Find(70, false), -1);
  EXPECT_EQ(bits.Find(-1, false), -1);
  for (int32_t i = 0; i < 70; ++i) bits.SetBit(i);
  EXPECT_EQ(bits.FindAndFlip(0, false), -1);
  ASSERT_EQ(bits.Resize(100), 0);
  EXPECT_EQ(bits.Find(0, false), 70);
  bits.ClearBit(3);
  EXPECT_EQ(bits.FindAndFlip(0, true), 0);
}

TEST(OrvZMemAllocTest, RecordsEveryAllocationAndReallocatesOnlyRecordedOnes) {
  OrvZMemAlloc allocator;
  void* a = allocator.Alloc(100);
  ASSERT_NE(a, nullptr);
  std::memset(a, 9, 100);
  void* b = allocator.Realloc(a, 1000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(b)[99], 9);
  ASSERT_EQ(allocator.GetRecords().size(), 1u);
  EXPECT_EQ(allocator.GetRecords()[0].size, 1000u);
  int unrecorded = 0;
  EXPECT_EQ(allocator.Realloc(&unrecorded, 10), nullptr);
  allocator.Free(&unrecorded);
  EXPECT_EQ(allocator.Realloc(b, 0), nullptr);
  EXPECT_TRUE(allocator.GetRecords().empty());
  EXPECT_NE(allocator.Realloc(nullptr, 16), nullptr);
  EXPECT_EQ(allocator.SetLimits(0.5, 10), -1);
  EXPECT_EQ(allocator.GetLimit(), 0u);
  EXPECT_EQ(allocator.GetAvailableMemory(), -1);
  EXPECT_TRUE(allocator.MayMove());
}

TEST(OrvZMemVirtualManagerTest, WithoutGrowthAnEmptyPoolGoesStraightToEviction) {
  Pool p(2);
  const int32_t a = p.Write(1);
  const int32_t b = p.Write(2);
  const int32_t c = p.Write(3);
  EXPECT_EQ(p.m_manager.GetBlockCount(), 2);
  EXPECT_FALSE(p.Resident(a));  // the least recently used went
  EXPECT_TRUE(p.Resident(b));
  EXPECT_TRUE(p.Resident(c));
  EXPECT_EQ(p.Read(a), 1);
  EXPECT_EQ(p.m_manager.AllocRealMem(false), nullptr);
}

TEST(OrvZMemVirtualManagerTest, APoolCappedAtTenAlignedBlocksNeverGrowsBeyondNine) {
  CappedAlloc allocator(10 * kBlock);
  Pool p(2, &allocator);
  p.m_manager.m_lGrowthStep = 3;
  p.m_manager.m_lMaxBlockCount = 100;
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 30; ++i) handles.push_back(p.Write(static_cast<uint8_t>(i)));
  EXPECT_EQ(p.m_manager.GetBlockCount(), 9);
  EXPECT_EQ(p.m_manager.m_lMaxBlockCount, 9);
  for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(p.Read(handles[i]), i);
}

TEST(OrvZMemVirtualManagerTest, AMovingGrowthRelocatesResidentBlocksAndTheRequestThenEvicts) {
  Pool p(2);  // heap allocator: a growth may move the range
  p.m_manager.m_lGrowthStep = 4000;
  p.m_manager.m_lMaxBlockCount = 4002;
  const int32_t a = p.Write(0xA1);
  const int32_t b = p.Write(0xB2);
  const int64_t evictionsBefore = p.m_manager.m_llEvictions.load();
  const int32_t c = p.Write(0xC3);
  EXPECT_EQ(p.m_manager.GetBlockCount(), 4002);
  // The range moved with two resident blocks in it: they were relocated and the request evicted.
  EXPECT_EQ(p.m_manager.m_llEvictions.load(), evictionsBefore + 1);
  EXPECT_EQ(p.Read(a), 0xA1);
  EXPECT_EQ(p.Read(b), 0xB2);
  EXPECT_EQ(p.Read(c), 0xC3);
}

TEST(OrvZMemVirtualManagerTest, ShrinkingWritesOutResidentBlocksAndRefusesAWriteCopy) {
  InPlaceAlloc allocator;
  Pool p(8, &allocator);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 8; ++i) handles.push_back(p.Write(static_cast<uint8_t>(i + 1)));
  ASSERT_EQ(p.m_manager.ModifyRealMem(4), 0);
  EXPECT_EQ(p.m_manager.GetBlockCount(), 4);
  int32_t pagedOut = 0;
  for (int32_t h : handles) pagedOut += p.Resident(h) ? 0 : 1;
  EXPECT_EQ(pagedOut, 4);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(p.Read(handles[i]), i + 1);
  // A private write copy handed out beyond the new end blocks the shrink.
  ASSERT_EQ(p.m_manager.ModifyRealMem(8), 0);
  ASSERT_EQ(p.m_store->AddRef(handles[0]), handles[0]);
  std::vector<void*> copies;
  for (int32_t i = 0; i < 4; ++i) copies.push_back(p.m_manager.AllocRealMem(false));
  void* copy = p.m_store->LockWrite(handles[0], false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(p.m_manager.ModifyRealMem(2), ORVZ_POOL_RESIZE_REFUSED);
  int32_t at = handles[0];
  ASSERT_EQ(p.m_store->UnlockWrite(&at, copy, false), 0);
  for (void* block : copies) p.m_manager.FreeRealMem(block);
  // With the copy back, resident blocks beyond the end are written out and the shrink goes through.
  EXPECT_EQ(p.m_manager.ModifyRealMem(2), 0);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(p.Read(handles[i]), i + 1);
}

TEST(OrvZMemVirtualManagerTest, PreferCleanTakesACleanBlockOfTheOldestThirdBeforeWritingADirtyOne) {
  Pool p(6);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 6; ++i) handles.push_back(p.Write(static_cast<uint8_t>(i)));
  // The oldest block stays dirty; the second oldest is written and so clean.
  ASSERT_EQ(p.m_store->WriteBlock(handles[1]), 0);
  p.m_manager.m_bPreferClean = 1;
  p.m_manager.m_lEvictCursor = 5;
  const int64_t writesBefore = p.m_manager.m_llEvictionWrites.load();
  p.Write(99);
  EXPECT_EQ(p.m_manager.m_llEvictionWrites.load(), writesBefore);
  EXPECT_TRUE(p.Resident(handles[0]));
  EXPECT_FALSE(p.Resident(handles[1]));
  // Without prefer clean the least recently used goes, written first.
  p.m_manager.m_bPreferClean = 0;
  p.Write(100);
  EXPECT_EQ(p.m_manager.m_llEvictionWrites.load(), writesBefore + 1);
  EXPECT_FALSE(p.Resident(handles[0]));
}

TEST(OrvZMemVirtualManagerTest, InitAndReleaseReportTheManagersState) {
  OrvZMemVirtualManager manager;
  EXPECT_EQ(manager.Release(), ORVZ_POOL_NOT_ENABLED);
  EXPECT_EQ(manager.NewMemVirtual(0, "/nonexistent/x", nullptr, 1, 1), nullptr);
  EXPECT_EQ(manager.Init(0, 4, nullptr), ORVZ_POOL_INIT_FAILED);
  ASSERT_EQ(manager.Init(kBlock, 4, nullptr), 0);
  EXPECT_EQ(manager.Init(kBlock, 4, nullptr), ORVZ_VMMAN_ENABLED);
  EXPECT_EQ(manager.NewMemVirtual(0, "/nonexistent/x", nullptr, 1, 1), nullptr);
  EXPECT_EQ(manager.Release(), 0);
  EXPECT_FALSE(manager.IsEnabled());
}
