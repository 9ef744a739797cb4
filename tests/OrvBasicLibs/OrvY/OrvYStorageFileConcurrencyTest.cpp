// The file storages with threads: prefetch by jobs of the process-wide pool, closing with a job
// still queued, and a shared-access storage asked to give its file up while another thread reads.
#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFile2.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestThreadService.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using orvtest::ScratchFolder;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

OrvZString Z(const std::string& text) { return OrvZString(text.c_str(), OrvZString::WHOLE_TEXT, 65001); }

class StorageThreadsTest : public ::testing::Test {
 protected:
  StorageThreadsTest() : bytes(Pattern(65536)) { ScratchFolder::Put(scratch.PathOf("f.bin"), bytes); }
  orvy_test::PathSettingsScope settings;
  ScratchFolder scratch;
  std::string bytes;
};

TEST_F(StorageThreadsTest, SequentialReadingIsServedByPrefetchedBlocks) {
  orvtest::Watchdog watchdog(60, "prefetch");
  orvtest::ScopedThreadService pool(2);
  OrvYStorageFile storage(Z(scratch.PathOf("f.bin")));
  storage.m_bUseFileMapping = false;
  storage.m_bAsyncRead = true;
  storage.SetReadBlockSizes(0, 4096, 4096);
  ASSERT_EQ(storage.Open(1), 0);
  std::string read;
  for (int i = 0; i < 64; ++i) {
    std::string chunk(1024, '\0');
    int32_t n = 1024;
    ASSERT_EQ(storage.Read(chunk.data(), &n), 0) << i;
    ASSERT_EQ(n, 1024);
    read += chunk;
    // The first read started a prefetch; let the pool read it before the reader gets there.
    if (i == 0) orvtest::WaitUntil([&] { return pool->Ran() >= 1; });
  }
  EXPECT_EQ(read, bytes);
  EXPECT_GT(storage.m_lPrefetchHits, 0);
  EXPECT_GT(pool->Ran(), 0);
  EXPECT_EQ(pool->LastClass(), 3);
  EXPECT_EQ(storage.Close(), 0);
}

TEST_F(StorageThreadsTest, CloseTakesBackAQueuedPrefetch) {
  orvtest::Watchdog watchdog(60, "close with a queued job");
  orvtest::ScopedThreadService pool(1);
  pool->Hold(true);
  OrvYStorageFile storage(Z(scratch.PathOf("f.bin")));
  storage.m_bUseFileMapping = false;
  storage.m_bAsyncRead = true;
  storage.SetReadBlockSizes(0, 4096, 4096);
  ASSERT_EQ(storage.Open(1), 0);
  std::string chunk(100, '\0');
  int32_t n = 100;
  ASSERT_EQ(storage.Read(chunk.data(), &n), 0);
  ASSERT_EQ(pool->Queued(), 1);  // the prefetch waits in the held queue
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(pool->Cancelled(), 1);
  EXPECT_EQ(pool->Queued(), 0);
  pool->Hold(false);
}

TEST_F(StorageThreadsTest, PrefetchNotYetStartedIsReadByTheReaderItself) {
  orvtest::Watchdog watchdog(60, "prefetch taken back");
  orvtest::ScopedThreadService pool(1);
  pool->Hold(true);  // no job ever starts
  OrvYStorageFile storage(Z(scratch.PathOf("f.bin")));
  storage.m_bUseFileMapping = false;
  storage.m_bAsyncRead = true;
  storage.SetReadBlockSizes(0, 4096, 4096);
  ASSERT_EQ(storage.Open(1), 0);
  std::string read;
  for (int i = 0; i < 16; ++i) {
    std::string chunk(1024, '\0');
    int32_t n = 1024;
    ASSERT_EQ(storage.Read(chunk.data(), &n), 0) << i;
    read += chunk;
  }
  EXPECT_EQ(read, bytes.substr(0, read.size()));
  EXPECT_GT(storage.m_lPrefetchHits, 0);
  EXPECT_EQ(pool->Ran(), 0);
  EXPECT_EQ(storage.Close(), 0);
  pool->Hold(false);
}

// Position and size are read under the main lock, so a thread that watches them while another
// reads sees consistent values (the thread sanitizer run checks that nothing is read unguarded).
TEST_F(StorageThreadsTest, PositionAndSizeMayBeAskedWhileAnotherThreadReads) {
  orvtest::Watchdog watchdog(60, "position while reading");
  OrvYStorageFile storage(Z(scratch.PathOf("f.bin")));
  storage.m_bUseFileMapping = false;
  storage.SetReadBlockSizes(0, 2048, 0);
  ASSERT_EQ(storage.Open(1), 0);
  std::atomic<bool> done{false};
  std::atomic<int> looks{0};
  std::atomic<bool> consistent{true};
  std::thread watcher([&] {
    while (!done.load()) {
      const int32_t position = storage.GetPosition();
      if (position < 0 || position > 65536 || storage.GetSize() != 65536) consistent.store(false);
      looks.fetch_add(1);
    }
  });
  orvtest::WaitUntil([&] { return looks.load() > 0; });
  std::string read;
  for (int i = 0; i < 128; ++i) {
    std::string chunk(512, '\0');
    int32_t n = 512;
    ASSERT_EQ(storage.Seek(i * 512, OrvZStorage::ORIGIN_START), 0);
    ASSERT_EQ(storage.Read(chunk.data(), &n), 0);
    read += chunk;
  }
  done.store(true);
  watcher.join();
  EXPECT_TRUE(consistent.load());
  EXPECT_EQ(read, bytes);
}

TEST_F(StorageThreadsTest, GivingTheFileUpWhileAnotherThreadReadsLosesNoByte) {
  orvtest::Watchdog watchdog(60, "suspend while reading");
  auto* lock = new OrvZFileAccessLock();
  OrvZObjContainer<OrvZFileAccessLock> holder;
  holder.SetContents(lock, sizeof(OrvZFileAccessLock));
  OrvYPathSpecA path;
  path.SetPath(scratch.PathOf("f.bin").c_str());
  OrvYStorageFile2 storage(path, &holder, nullptr);
  storage.GetInner().m_bUseFileMapping = false;
  storage.GetInner().SetReadBlockSizes(0, 512, 0);
  ASSERT_EQ(storage.Open(1), 0);
  std::atomic<bool> done{false};
  std::atomic<int> suspensions{0};
  std::thread asker([&] {
    while (!done.load()) {
      lock->SuspendAll();
      suspensions.fetch_add(1);
      std::this_thread::yield();
    }
  });
  std::string read;
  for (int i = 0; i < 256; ++i) {
    std::string chunk(256, '\0');
    int32_t n = 256;
    const int32_t status = storage.Read(chunk.data(), &n);
    ASSERT_EQ(status, 0) << i;
    ASSERT_EQ(n, 256);
    read += chunk;
    if (i == 128) orvtest::WaitUntil([&] { return suspensions.load() > 0; });
  }
  done.store(true);
  asker.join();
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(lock->m_elements.GetCount(), 0);
}

}  // namespace
