// Directory operations that several threads run on the same place at once: creating the same tree
// and probing the same directory.
#include "OrvBasicLibs/OrvY/OrvYCreateDirectoryTree.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "tests/support/InstrumentedStorage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvtest::ScratchFolder;

std::u16string WideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Storages for the probe whose file work is done with POSIX calls, usable from several threads.
class ThreadSafeProbeFactory : public OrvYStorageFactory {
 public:
  OrvZStorage* NewStorageFile(const OrvYPathSpecA& path, bool) override {
    auto* storage = new orvtest::InstrumentedStorage();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_files[storage] = {std::string(OrvZString(path.GetPath(true, false)).GetString()), -1};
    return storage;
  }
  void HoldStorage(OrvZObjContainer<OrvZStorage>&, OrvZStorage* storage) override { DeleteStorage(storage); }
  int32_t CreateFile(OrvZStorage* storage, int32_t) override {
    std::lock_guard<std::mutex> guard(m_mutex);
    File& file = m_files[storage];
    file.fd = open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return file.fd >= 0 ? 0 : -1;
  }
  int32_t Write(OrvZStorage* storage, const void* data, int32_t* length) override {
    const int fd = FdOf(storage);
    return write(fd, data, static_cast<size_t>(*length)) == *length ? 0 : -1;
  }
  int32_t CloseFile(OrvZStorage* storage) override { return close(FdOf(storage)); }
  void DeleteStorage(OrvZStorage* storage) override {
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_files.erase(storage);
    }
    delete storage;
  }

 private:
  struct File {
    std::string path;
    int fd;
  };
  int FdOf(OrvZStorage* storage) {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_files[storage].fd;
  }
  std::mutex m_mutex;
  std::map<OrvZStorage*, File> m_files;
};

// Runs `work(thread)` on `count` threads that start together.
template <class Work>
void RunTogether(int count, Work work) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      orvtest::WaitUntil([&] { return go.load(); });
      work(t);
    });
  }
  orvtest::WaitUntil([&] { return ready.load() == count; });
  go = true;
  for (std::thread& thread : threads) thread.join();
}

TEST(PathFilesConcurrencyTest, ThreadsCreatingTheSameTreeAllSucceed) {
  orvtest::Watchdog watchdog(60, "ThreadsCreatingTheSameTreeAllSucceed");
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  constexpr int kRounds = 40;
  constexpr int kThreads = 4;
  for (int round = 0; round < kRounds; ++round) {
    const std::string tree = scratch.PathOf("r" + std::to_string(round) + "/a/b/c/d/e");
    const std::u16string wide = WideOf(tree);
    std::atomic<int> failures{0};
    RunTogether(kThreads, [&](int) {
      if (!OrvYCreateDirectoryTree(wide.c_str())) ++failures;
    });
    ASSERT_EQ(failures.load(), 0) << "round " << round;
    ASSERT_TRUE(ScratchFolder::Exists(tree));
  }
}

TEST(PathFilesConcurrencyTest, ProbesOfOneDirectoryDoNotDisturbEachOther) {
  orvtest::Watchdog watchdog(60, "ProbesOfOneDirectoryDoNotDisturbEachOther");
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const int32_t codePage = OrvYPathSpecUnicode::s_nDefaultCodePage;
  OrvYPathSpecUnicode::s_nDefaultCodePage = 65001;
  ThreadSafeProbeFactory factory;
  OrvYStorageFactory* previous = OrvYPathSpecUtil::SetStorageFactory(&factory);
  constexpr int kThreads = 4;
  constexpr int kProbes = 25;
  std::atomic<int> failures{0};
  RunTogether(kThreads, [&](int) {
    OrvYPathSpecDirA directory;
    directory.SetPath(scratch.Path().c_str());
    for (int i = 0; i < kProbes; ++i) {
      if (directory.CheckWritable() != 0) ++failures;
    }
  });
  OrvYPathSpecUtil::SetStorageFactory(previous);
  OrvYPathSpecUnicode::s_nDefaultCodePage = codePage;
  EXPECT_EQ(failures.load(), 0);
  EXPECT_FALSE(ScratchFolder::Exists(scratch.PathOf("$$$ORV_WrChk00.$$$")));
  EXPECT_FALSE(ScratchFolder::Exists(scratch.PathOf("$$$ORV_WrChk01.$$$")));
}

}  // namespace
