#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "tests/support/BlockPattern.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kBlock = 4096;

void Fill(void* memory, int32_t seed) { orvtest::FillPattern(memory, kBlock, seed); }

bool Holds(const void* memory, int32_t seed) { return orvtest::HoldsPattern(memory, kBlock, seed); }

// A pool of `poolBlocks` blocks and one store paging through the system's paging file.
class Store {
 public:
  explicit Store(int32_t poolBlocks, int32_t growthStep = 16, int32_t maximum = 2048) {
    EXPECT_EQ(m_manager.Init(kBlock, poolBlocks, nullptr), 0);
    m_store = m_manager.NewMemVirtual(0, m_folder.PathOf("section").c_str(), &m_io, growthStep, maximum);
    EXPECT_NE(m_store, nullptr);
  }
  ~Store() { m_manager.Release(); }
  int32_t Write(int32_t seed) {
    const int32_t index = m_store->Alloc();
    EXPECT_GE(index, 0);
    void* memory = m_store->LockWrite(index, true);
    EXPECT_NE(memory, nullptr);
    if (memory == nullptr) return index;
    Fill(memory, seed);
    int32_t at = index;
    EXPECT_EQ(m_store->UnlockWrite(&at, memory, true), 0);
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
  // The real size of the file behind the kept descriptor.
  uint64_t FileSize() {
    struct stat status {};
    if (fstat(m_io.GetDescriptor(), &status) != 0) return ~0ull;
    EXPECT_EQ(static_cast<uint64_t>(status.st_size), m_io.GetSize());
    return static_cast<uint64_t>(status.st_size);
  }

  orvtest::ScratchFolder m_folder;
  OrvYTccbFileIO m_io;
  OrvZMemVirtualManager m_manager;
  OrvZMemVirtual* m_store = nullptr;
};

// Run in a child process: writes blocks under a file-size limit of 6 blocks until the disk is "full".
int FullDiskChild() {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit {
    6 * kBlock, 6 * kBlock
  };
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
  Store s(4, 4, 64);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 4; ++i) handles.push_back(s.Write(i));
  if (s.m_store->WriteBackBlocks(-1) != 4) return 11;
  for (int32_t i = 4; i < 8; ++i) handles.push_back(s.Write(i));
  // Slot 4 would need the file to grow past the limit: the write fails, nothing is lost.
  if (s.m_store->WriteBlock(handles[4]) != ORVZ_VM_FAILED) return 12;
  if (s.Info(handles[4]).m_bState != OrvZMemVirtualHandle::STATE_DIRTY || s.Info(handles[4]).m_pMemory == nullptr) {
    return 13;
  }
  if (s.FileSize() != 4u * kBlock) return 14;
  // The pool holds four dirty blocks that cannot go anywhere: a lock request fails cleanly.
  const int32_t extra = s.m_store->Alloc();
  if (s.m_store->LockWrite(extra, true) != nullptr) return 15;
  for (int32_t i = 4; i < 8; ++i) {
    if (!s.ReadsAs(handles[i], i)) return 16;
  }
  // Freeing a block makes room again; the blocks on disk read back as written.
  if (s.m_store->Free(handles[7], false) != 0) return 17;
  for (int32_t i = 0; i < 4; ++i) {
    if (!s.ReadsAs(handles[i], i)) return 18;
  }
  return 0;
}

}  // namespace

TEST(OrvYTccbFileIOPagingTest, ThePagingFileHasNoNameAndThePortableOneGoesAtClose) {
  Store s(4);
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(s.m_folder.PathOf("section.vm0")));
  s.Write(1);
  OrvZMemVirtualManager manager;
  ASSERT_EQ(manager.Init(kBlock, 4, nullptr), 0);
  OrvZMemVirtual* portable = manager.NewMemVirtual(0, s.m_folder.PathOf("other").c_str(), nullptr, 4, 64);
  ASSERT_NE(portable, nullptr);
  EXPECT_TRUE(orvtest::ScratchFolder::Exists(s.m_folder.PathOf("other.vm0")));
  ASSERT_EQ(manager.DeleteMemVirtual(portable), 0);
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(s.m_folder.PathOf("other.vm0")));
  EXPECT_EQ(manager.DeleteMemVirtual(portable), ORVZ_POOL_NOT_FOUND);
}

TEST(OrvYTccbFileIOPagingTest, AFullDiskUnderAFileSizeLimitLosesNoBlock) {
  EXPECT_EXIT(_exit(FullDiskChild()), ::testing::ExitedWithCode(0), "");
}

TEST(OrvYTccbFileIOPagingTest, TheFileGrowsAndShrinksByWholeChunks) {
  Store s(2, 4);  // chunk of 4 blocks
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 10; ++i) handles.push_back(s.Write(i));
  ASSERT_EQ(s.m_store->WriteBackBlocks(-1), 2);
  // Ten slots in use: three chunks.
  EXPECT_EQ(s.FileSize(), 12u * kBlock);
  // Releasing a slot in an earlier chunk leaves the size.
  int32_t low = -1;
  int32_t high = -1;
  for (int32_t h : handles) {
    if (s.Info(h).m_lSlot == 1) low = h;
    if (s.Info(h).m_lSlot == 9) high = h;
  }
  ASSERT_GE(low, 0);
  ASSERT_GE(high, 0);
  ASSERT_EQ(s.m_store->Free(low, false), 0);
  EXPECT_EQ(s.FileSize(), 12u * kBlock);
  // Slot 8 still lives in the last chunk, so releasing slot 9 cuts nothing yet.
  ASSERT_EQ(s.m_store->Free(high, false), 0);
  EXPECT_EQ(s.FileSize(), 12u * kBlock);
  for (int32_t h : handles) {
    if (s.Info(h).m_lSlot == 8) {
      ASSERT_EQ(s.m_store->Free(h, false), 0);
    }
  }
  EXPECT_EQ(s.FileSize(), 8u * kBlock);
  for (int32_t h : handles) {
    if (s.Info(h).m_lRefCount > 0) {
      ASSERT_EQ(s.m_store->Free(h, false), 0);
    }
  }
  EXPECT_EQ(s.FileSize(), 0u);
}

TEST(OrvYTccbFileIOPagingTest, MaintenanceCompactsTheFileAndAnswersOneWhenThereIsNothingToGain) {
  // Room in the pool for every live block: compaction reads paged-out blocks without evicting.
  Store s(12, 8);
  std::vector<int32_t> handles;
  for (int32_t i = 0; i < 64; ++i) handles.push_back(s.Write(i));
  s.m_store->WriteBackBlocks(-1);
  EXPECT_EQ(s.FileSize(), 64u * kBlock);
  // Keep every eighth block: their slots are spread over the whole file.
  for (int32_t i = 0; i < 64; ++i) {
    if (i % 8 != 7) {
      ASSERT_EQ(s.m_store->Free(handles[i], false), 0);
    }
  }
  EXPECT_EQ(s.FileSize(), 64u * kBlock);
  EXPECT_EQ(s.m_store->MaintenanceVMFile(), 0);
  // Eight live blocks need one chunk; the moved ones are dirty until written to their new slots.
  EXPECT_EQ(s.FileSize(), 8u * kBlock);
  s.m_store->WriteBackBlocks(-1);
  for (int32_t i = 7; i < 64; i += 8) {
    EXPECT_LT(s.Info(handles[i]).m_lSlot, 8);
    EXPECT_TRUE(s.ReadsAs(handles[i], i)) << i;
  }
  EXPECT_EQ(s.m_store->MaintenanceVMFile(), 1);
}
