#include "OrvBasicLibs/OrvY/win/OrvYTccb.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbManager.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "platform/Clock.h"
#include "platform/SystemFacts.h"
#include "tests/support/ManualClock.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int64_t kMiB = 1024 * 1024;
constexpr int32_t kBlock = 65536;

using orvtest::FakeMachine;

int64_t PoolBytes(int64_t request, uint64_t cap = 0) {
  OrvYTccbManager manager;
  EXPECT_EQ(manager.Init(request, nullptr, cap, kBlock), 0);
  return static_cast<int64_t>(manager.m_memory.GetBlockCount()) * kBlock;
}

// A section with `blocks` dirty blocks of one 4-byte image.
class DirtySection {
 public:
  explicit DirtySection(int32_t blocks, int64_t poolBytes = 64 * kMiB) {
    EXPECT_EQ(m_manager.Init(poolBytes, nullptr, 0, kBlock), 0);
    m_section = m_manager.CreateSection(0, "idle", m_folder.Path().c_str(), nullptr, 256 * kMiB);
    EXPECT_NE(m_section, nullptr);
    m_image = m_section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
    for (int32_t i = 0; i < blocks; ++i) {
      OrvZTccbPixelBlock block;
      EXPECT_EQ(m_image->GetBlockForWrite(&block, i, 0, true), 0);
      std::memset(block.data, i + 1, kBlock);
      EXPECT_EQ(m_image->ReleaseBlock(&block, true), 0);
    }
  }
  int32_t Dirty() { return m_section->GetVirtualMemory()->GetDirtyCount(); }

  orvtest::ScratchFolder m_folder;
  OrvYTccbManager m_manager;
  OrvYTccbSection* m_section = nullptr;
  OrvZTccb* m_image = nullptr;
};

}  // namespace

TEST(OrvYTccbManagerTest, InitSizesThePoolFromTheMachinesMemory) {
  FakeMachine machine(1536 * kMiB, 1024 * kMiB);
  EXPECT_EQ(PoolBytes(-100 * kMiB), 924 * kMiB);
  EXPECT_EQ(PoolBytes(3072 * kMiB), (1536 * kMiB - 24 * kMiB) / 2);
  EXPECT_EQ(PoolBytes(512 * kMiB), 512 * kMiB);
  EXPECT_EQ(PoolBytes(1 * kMiB), 32 * kMiB);
  EXPECT_EQ(PoolBytes(-2048 * kMiB), 32 * kMiB);
  // The pool's extra block stays inside the cap.
  EXPECT_EQ(PoolBytes(64 * kMiB, 64 * kMiB), 64 * kMiB - kBlock);
}

TEST(OrvYTccbManagerTest, SectionsGetTheirOwnUnnamedPagingFilesAndWindowsImages) {
  orvtest::ScratchFolder folder;
  OrvYTccbManager manager;
  ASSERT_EQ(manager.Init(32 * kMiB, nullptr, 0, kBlock), 0);
  OrvYTccbSection* section = manager.CreateSection(0, "view", folder.Path().c_str(), nullptr, 64 * kMiB);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(section->m_pOwnedFileIO, nullptr);
  EXPECT_GE(section->m_pOwnedFileIO->GetDescriptor(), 0);
  EXPECT_EQ(section->m_lMaxWriteBackRate, 500);
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(folder.PathOf("view.vm0")));
  OrvZTccb* image = section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
  ASSERT_NE(image, nullptr);
  EXPECT_NE(dynamic_cast<OrvYTccb*>(image), nullptr);
  EXPECT_EQ(section->GetTccb(-1), image);
  EXPECT_EQ(manager.CreateSection(0, "missing", folder.PathOf("no/such").c_str(), nullptr, kMiB), nullptr);
}

TEST(OrvYTccbManagerTest, TimedWriteBackKeepsToTheBudgetAndTheRate) {
  orvtest::ManualClock clock;  // time stands still: only the rate limit ends the loop
  DirtySection s(20);
  ASSERT_EQ(s.Dirty(), 21);  // and the fill block
  EXPECT_EQ(s.m_section->WriteBackBlocks(-1, 0), 0);
  EXPECT_EQ(s.Dirty(), 21);
  EXPECT_EQ(s.m_section->WriteBackBlocks(-1, 10), 5);
  EXPECT_EQ(s.Dirty(), 16);
  EXPECT_EQ(s.m_section->WriteBackBlocks(-1, 1), 1);
  EXPECT_EQ(s.m_section->WriteBackBlocks(2, 10), 2);
  EXPECT_EQ(s.Dirty(), 13);
  EXPECT_EQ(s.m_section->WriteBackBlocks(-1, -1), 13);
  EXPECT_EQ(s.Dirty(), 0);
}

TEST(OrvYTccbManagerTest, TimedPreloadWithNoBudgetStillReadsOneBlock) {
  orvtest::ManualClock clock;
  DirtySection s(4, 32 * kMiB);  // 512 blocks
  OrvZMemVirtual* memory = s.m_section->GetVirtualMemory();
  ASSERT_EQ(s.m_section->WriteBackBlocks(-1, -1), 5);  // and the fill block
  // Push the four blocks out of the pool by filling it with other blocks.
  OrvZTccb* other = s.m_section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
  for (int32_t i = 0; i < 520; ++i) {
    OrvZTccbPixelBlock block;
    ASSERT_EQ(other->GetBlockForWrite(&block, i, 1, true), 0);
    std::memset(block.data, 0x5A, kBlock);
    ASSERT_EQ(other->ReleaseBlock(&block, true), 0);
  }
  other->Release();  // frees its blocks: the pool has room again
  // The image's four blocks and its fill block.
  auto countPagedOut = [&]() {
    int32_t n = memory->IsPagedOut(s.m_image->GetFillHandle()) ? 1 : 0;
    for (int32_t i = 0; i < 4; ++i) n += memory->IsPagedOut(s.m_image->GetTableEntry(i, 0)) ? 1 : 0;
    return n;
  };
  const int32_t pagedOut = countPagedOut();
  ASSERT_GT(pagedOut, 1);
  EXPECT_EQ(s.m_section->PreloadBlocks(-1, 0), 1);
  const int32_t still = countPagedOut();
  EXPECT_EQ(still, pagedOut - 1);
  // With time to spare every paged-out block comes back.
  EXPECT_EQ(s.m_section->PreloadBlocks(-1, -1), still);
}
