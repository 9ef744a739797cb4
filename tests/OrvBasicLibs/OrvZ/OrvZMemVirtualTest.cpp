#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "tests/support/BlockPattern.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlock = 256;

void Fill(void* memory, int32_t seed) { orvtest::FillPattern(memory, kBlock, seed); }

bool Holds(const void* memory, int32_t seed) { return orvtest::HoldsPattern(memory, kBlock, seed); }

// A paging file whose growth fails, as on a full disk.
class FullDiskIO : public OrvZMemVirtualFileIO {
 public:
  int16_t Expand(uint64_t size) override {
    if (m_bFull) return ORVZ_VMFILE_EXPAND;
    return OrvZMemVirtualFileIO::Expand(size);
  }
  bool m_bFull = false;
};

// One manager with a pool of `poolBlocks` heap blocks and one store on the portable paging file.
class Store {
 public:
  explicit Store(int32_t poolBlocks, int32_t growthStep = 16, int32_t maximum = 2048,
                 OrvZMemVirtualFileIO* io = nullptr) {
    EXPECT_EQ(m_manager.Init(kBlock, poolBlocks, nullptr), 0);
    m_store = m_manager.NewMemVirtual(0, m_folder.PathOf("section").c_str(), io, growthStep, maximum);
    EXPECT_NE(m_store, nullptr);
  }
  // A new handle holding block content `seed`, released modified (resident and dirty).
  int32_t Write(int32_t seed) {
    const int32_t index = m_store->Alloc();
    EXPECT_GE(index, 0);
    void* memory = m_store->LockWrite(index, true);
    EXPECT_NE(memory, nullptr);
    if (memory == nullptr) return index;
    Fill(memory, seed);
    int32_t at = index;
    EXPECT_EQ(m_store->UnlockWrite(&at, memory, true), 0);
    EXPECT_EQ(at, index);
    return index;
  }
  bool ReadsAs(int32_t index, int32_t seed) {
    void* memory = m_store->LockRead(index);
    const bool same = Holds(memory, seed);
    if (memory != nullptr) m_store->UnlockRead(index);
    return same;
  }
  OrvZMemVirtualHandle Info(int32_t index) {
    OrvZMemVirtualHandle info;
    m_store->GetHandleInfo(index, &info);
    return info;
  }
  uint64_t FileSize() { return m_store->GetFileIO()->GetSize(); }

  orvtest::ScratchFolder m_folder;
  OrvZMemVirtualManager m_manager;
  OrvZMemVirtual* m_store = nullptr;
};

}  // namespace

TEST(OrvZMemVirtualTest, TwoHundredBlocksThroughAPoolOfFourReadBackByteEqual) {
  Store s(4);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 200; ++i) handles.push_back(s.Write(i));
  EXPECT_GT(s.m_manager.m_llEvictionWrites.load(), 190);
  for (int32_t i = 0; i < 200; ++i) EXPECT_TRUE(s.ReadsAs(handles[i], i)) << i;
  for (int32_t i = 199; i >= 0; --i) EXPECT_TRUE(s.ReadsAs(handles[i], i)) << i;
  EXPECT_EQ(s.m_store->GetInUseCount(), 200);
}

TEST(OrvZMemVirtualTest, ASharedBlockGivesTheWriterAPrivateCopyUnderANewHandle) {
  Store s(8);
  const int32_t shared = s.Write(1);
  ASSERT_EQ(s.m_store->AddRef(shared), shared);
  void* own = s.m_store->LockRead(shared);
  s.m_store->UnlockRead(shared);
  void* copy = s.m_store->LockWrite(shared, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, own);
  EXPECT_TRUE(Holds(copy, 1));
  Fill(copy, 2);
  int32_t index = shared;
  ASSERT_EQ(s.m_store->UnlockWrite(&index, copy, true), 0);
  EXPECT_NE(index, shared);
  EXPECT_EQ(s.Info(shared).m_lRefCount, 1);
  EXPECT_EQ(s.Info(shared).m_bLockKind, OrvZMemVirtualHandle::LOCK_NONE);
  EXPECT_TRUE(s.ReadsAs(shared, 1));
  EXPECT_TRUE(s.ReadsAs(index, 2));
  // An unmodified copy goes back to the pool and changes nothing.
  const int32_t freeBefore = s.m_manager.GetFreeCount();
  ASSERT_EQ(s.m_store->AddRef(shared), shared);
  void* second = s.m_store->LockWrite(shared, true);
  int32_t same = shared;
  ASSERT_EQ(s.m_store->UnlockWrite(&same, second, false), 0);
  EXPECT_EQ(same, shared);
  EXPECT_EQ(s.m_manager.GetFreeCount(), freeBefore);
}

TEST(OrvZMemVirtualTest, ABlockThatWasNeverWrittenIsNeverPaged) {
  Store s(2);
  const int32_t empty = s.m_store->Alloc();
  void* memory = s.m_store->LockWrite(empty, true);
  ASSERT_NE(memory, nullptr);
  int32_t at = empty;
  ASSERT_EQ(s.m_store->UnlockWrite(&at, memory, false), 0);
  for (int32_t i = 0; i < 20; ++i) s.Write(i);
  EXPECT_EQ(s.Info(empty).m_lSlot, -1);
  EXPECT_EQ(s.Info(empty).m_bState, OrvZMemVirtualHandle::STATE_EMPTY);
  EXPECT_EQ(s.m_store->WriteBlock(empty), ORVZ_VM_NOT_DIRTY);
}

TEST(OrvZMemVirtualTest, AFreeOfTheLastReferenceWaitsForTheLastUnlockOfEitherKind) {
  Store s(4);
  const int32_t poolFree = s.m_manager.GetFreeCount();
  for (bool write : {false, true}) {
    const int32_t index = s.Write(7);
    void* memory = write ? s.m_store->LockWrite(index, false) : s.m_store->LockRead(index);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(s.m_store->Free(index, false), 0);
    // Still in use and still holding its bytes for the lock holder.
    EXPECT_EQ(s.m_store->GetInUseCount(), 1);
    EXPECT_EQ(s.Info(index).m_bFreeOnUnlock, 1);
    EXPECT_TRUE(Holds(memory, 7));
    if (write) {
      int32_t at = index;
      EXPECT_EQ(s.m_store->UnlockWrite(&at, memory, true), 0);
    } else {
      EXPECT_EQ(s.m_store->UnlockRead(index), 0);
    }
    EXPECT_EQ(s.m_store->GetInUseCount(), 0);
    EXPECT_EQ(s.Info(index).m_lRefCount, 0);
    EXPECT_EQ(s.Info(index).m_pMemory, nullptr);
    EXPECT_EQ(s.m_manager.GetFreeCount(), poolFree);
    EXPECT_EQ(s.m_store->GetDirtyCount(), 0);
  }
  // Freeing with unlock while a second lock remains also waits for that lock.
  const int32_t index = s.Write(8);
  s.m_store->LockRead(index);
  s.m_store->LockRead(index);
  ASSERT_EQ(s.m_store->Free(index, true), 0);
  EXPECT_EQ(s.m_store->GetInUseCount(), 1);
  ASSERT_EQ(s.m_store->UnlockRead(index), 0);
  EXPECT_EQ(s.m_store->GetInUseCount(), 0);
  EXPECT_EQ(s.m_store->UnlockRead(index), ORVZ_VM_BAD_HANDLE);
}

TEST(OrvZMemVirtualTest, ThePortablePagingFileNeverGivesSpaceBack) {
  Store s(2, 4);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 10; ++i) handles.push_back(s.Write(i));
  ASSERT_EQ(s.m_store->WriteBackBlocks(-1), 2);
  EXPECT_EQ(s.FileSize(), 12u * kBlock);
  for (int32_t h : handles) ASSERT_EQ(s.m_store->Free(h, false), 0);
  EXPECT_EQ(s.FileSize(), 12u * kBlock);
}

TEST(OrvZMemVirtualTest, AReadBackMovesTheBlockToTheLowestFreeSlotAndMakesItDirty) {
  Store s(4, 64);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 905; ++i) handles.push_back(s.Write(i));
  s.m_store->WriteBackBlocks(-1);
  int32_t at900 = -1;
  int32_t at3 = -1;
  for (size_t i = 0; i < handles.size(); ++i) {
    if (s.Info(handles[i]).m_lSlot == 900) at900 = static_cast<int32_t>(i);
    if (s.Info(handles[i]).m_lSlot == 3) at3 = static_cast<int32_t>(i);
  }
  ASSERT_GE(at900, 0);
  ASSERT_GE(at3, 0);
  ASSERT_TRUE(s.m_store->IsPagedOut(handles[at900]));
  ASSERT_EQ(s.m_store->Free(handles[at3], false), 0);
  const int32_t dirty = s.m_store->GetDirtyCount();
  void* memory = s.m_store->LockRead(handles[at900]);
  ASSERT_TRUE(Holds(memory, at900));
  s.m_store->UnlockRead(handles[at900]);
  EXPECT_EQ(s.Info(handles[at900]).m_lSlot, 3);
  EXPECT_EQ(s.Info(handles[at900]).m_bState, OrvZMemVirtualHandle::STATE_DIRTY);
  EXPECT_EQ(s.m_store->GetDirtyCount(), dirty + 1);
}

TEST(OrvZMemVirtualTest, AFullDiskKeepsTheBlockResidentAndDirtyAndLockRequestsFailCleanly) {
  FullDiskIO io;
  Store s(3, 4, 64, &io);
  const int32_t first = s.Write(1);
  io.m_bFull = true;
  EXPECT_EQ(s.m_store->WriteBlock(first), ORVZ_VM_FAILED);
  EXPECT_EQ(s.Info(first).m_bState, OrvZMemVirtualHandle::STATE_DIRTY);
  EXPECT_NE(s.Info(first).m_pMemory, nullptr);
  const int32_t second = s.Write(2);
  const int32_t third = s.Write(3);
  // The pool is full of dirty blocks that cannot be written: no more real memory.
  const int32_t fourth = s.m_store->Alloc();
  EXPECT_EQ(s.m_store->LockWrite(fourth, true), nullptr);
  EXPECT_EQ(s.Info(fourth).m_sLockCount, 0);
  EXPECT_TRUE(s.ReadsAs(first, 1));
  EXPECT_TRUE(s.ReadsAs(second, 2));
  EXPECT_TRUE(s.ReadsAs(third, 3));
  // Once the disk has room again, eviction goes on and nothing was lost.
  io.m_bFull = false;
  void* memory = s.m_store->LockWrite(fourth, true);
  ASSERT_NE(memory, nullptr);
  Fill(memory, 4);
  int32_t at = fourth;
  ASSERT_EQ(s.m_store->UnlockWrite(&at, memory, true), 0);
  EXPECT_TRUE(s.ReadsAs(first, 1));
  EXPECT_TRUE(s.ReadsAs(fourth, 4));
}

TEST(OrvZMemVirtualTest, ChecksumsAndMergesOnlyJoinEqualBlocks) {
  Store s(8);
  const int32_t a = s.Write(5);
  const int32_t b = s.Write(5);
  const int32_t c = s.Write(6);
  EXPECT_NE(s.m_store->GetCheckSum(a, true, false), 0);
  EXPECT_EQ(s.m_store->MergeBlocks(a, c, true, nullptr), ORVZ_VM_MERGE_DIFFERS);
  ASSERT_EQ(s.m_store->AddRef(b), b);  // b has more references: it survives
  EXPECT_EQ(s.m_store->MergeBlocks(a, b, true, nullptr), b);
  EXPECT_EQ(s.Info(a).m_lRefCount, 0);
  EXPECT_EQ(s.Info(b).m_lRefCount, 3);
  EXPECT_EQ(s.m_store->MergeBlocks(b, b, true, nullptr), b);
}
