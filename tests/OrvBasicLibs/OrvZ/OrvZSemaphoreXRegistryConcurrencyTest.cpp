#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXCheckUnlockMiss.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kFile = "tests/OrvZSemaphoreXRegistryConcurrencyTest";

// Diagnostics and holding switched on for the life of the object; both off again at the end, which
// also lets any thread still held go on.
class HoldingDiagnostics {
 public:
  HoldingDiagnostics() {
    OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(true);
    OrvZSemaphoreXCheckUnlockMiss::SetHold(true);
  }
  ~HoldingDiagnostics() {
    OrvZSemaphoreXCheckUnlockMiss::SetHold(false);
    OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(false);
  }
  HoldingDiagnostics(const HoldingDiagnostics&) = delete;
  HoldingDiagnostics& operator=(const HoldingDiagnostics&) = delete;
};

// A thread that takes a registered lock and runs a check that finds it, so that it reports; with
// the second check form a first check records the baseline before the lock is taken.
class ReportingThread {
 public:
  explicit ReportingThread(bool check0) {
    m_thread = std::thread([this, check0] {
      OrvZSemaphoreX lock;
      lock.ConnectList(2, "held by a reporter");
      OrvZSemaphoreXCheckUnlockMiss checker;
      if (!check0) checker.Check(2, "Reporter", 0, 0);
      lock.Lock(-1, __LINE__, kFile);
      if (check0) {
        checker.Check0(2, "Reporter", 0, 0);
      } else {
        checker.Check(2, "Reporter", 0, 0);
      }
      m_returned = true;
      lock.Unlock();
    });
  }
  ~ReportingThread() {
    if (m_thread.joinable()) m_thread.join();
  }
  ReportingThread(const ReportingThread&) = delete;
  ReportingThread& operator=(const ReportingThread&) = delete;

  bool Returned() const { return m_returned.load(); }
  void Join() { m_thread.join(); }

 private:
  std::atomic<bool> m_returned{false};
  std::thread m_thread;
};

class OrvZSemaphoreXRegistryHoldTest : public ::testing::TestWithParam<bool> {};

TEST_P(OrvZSemaphoreXRegistryHoldTest, AHeldReporterGoesOnWhenReleasedAndLaterReportsHoldNobody) {
  orvtest::Watchdog watchdog(60, "AHeldReporterGoesOnWhenReleasedAndLaterReportsHoldNobody");
  HoldingDiagnostics diagnostics;
  ASSERT_EQ(OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount(), 0);
  {
    ReportingThread reporter(GetParam());
    orvtest::WaitUntil([] { return OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount() == 1; });
    EXPECT_FALSE(reporter.Returned());
    OrvZSemaphoreXCheckUnlockMiss::ReleaseHeldThreads();
    reporter.Join();
    EXPECT_TRUE(reporter.Returned());
  }
  EXPECT_EQ(OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount(), 0);
  // Released for good: the next report goes on at once (the watchdog ends a thread held for ever).
  ReportingThread next(GetParam());
  next.Join();
  EXPECT_TRUE(next.Returned());
}

INSTANTIATE_TEST_SUITE_P(Checks, OrvZSemaphoreXRegistryHoldTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Check0" : "Check");
                         });

TEST(OrvZSemaphoreXRegistryConcurrencyTest, SwitchingHoldingOffLetsHeldReportersGoAndArmingItAgainHolds) {
  orvtest::Watchdog watchdog(60, "SwitchingHoldingOffLetsHeldReportersGoAndArmingItAgainHolds");
  HoldingDiagnostics diagnostics;
  OrvZSemaphoreXCheckUnlockMiss::ReleaseHeldThreads();
  OrvZSemaphoreXCheckUnlockMiss::SetHold(true);  // armed again after a release
  ReportingThread first(true);
  ReportingThread second(true);
  orvtest::WaitUntil([] { return OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount() == 2; });
  EXPECT_TRUE(OrvZSemaphoreXCheckUnlockMiss::SetHold(false));
  first.Join();
  second.Join();
  EXPECT_TRUE(first.Returned());
  EXPECT_TRUE(second.Returned());
  EXPECT_EQ(OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount(), 0);
}

TEST(OrvZSemaphoreXRegistryConcurrencyTest, AnotherThreadsLocksAreNeitherFoundNorDisturbed) {
  orvtest::Watchdog watchdog(60, "AnotherThreadsLocksAreNeitherFoundNorDisturbed");
  OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(true);
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2, "theirs"), 0);
  std::atomic<bool> taken{false};
  std::atomic<bool> done{false};
  std::atomic<DWORD> owner{0};
  std::thread holder([&] {
    lock.Lock(-1, 4321, kFile);
    owner = GetCurrentThreadId();
    taken = true;
    orvtest::WaitUntil([&] { return done.load(); });
    lock.Unlock();
  });
  orvtest::WaitUntil([&] { return taken.load(); });
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);
  int32_t total = -1;
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, &total), 0);
  EXPECT_EQ(total, 0);
  OrvZSemaphoreXCheckUnlockMiss checker;
  const size_t rows = orvtest::AssertLogRows().size();
  checker.Check0(2, "theirs?", 0, 0);
  EXPECT_EQ(orvtest::AssertLogRows().size(), rows);
  // Still theirs, as they took it.
  EXPECT_EQ(lock.m_lLockWord.load(), 1);
  EXPECT_EQ(lock.GetOwnerThreadId(), owner.load());
  EXPECT_EQ(lock.GetHolderLine(), 4321);
  done = true;
  holder.join();
  OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(false);
}

TEST(OrvZSemaphoreXRegistryConcurrencyTest, ThreadsJoinSearchAndLeaveTheListTogether) {
  orvtest::Watchdog watchdog(120, "ThreadsJoinSearchAndLeaveTheListTogether");
  // A lock destroyed while held is reported, also to the debug file.
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  const char* const destroyedHeld = "OrvZSemaphoreX::~OrvZSemaphoreX() : the lock is held or waited for.";
  const int32_t reports = orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZSemaphoreX", -1, destroyedHeld);
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  const int32_t members = OrvZSemaphoreX::GetListMemberCount(2);
  std::atomic<int> wrong{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  // A long-lived member that every thread takes now and then, so that probes meet waiters.
  OrvZSemaphoreX shared;
  ASSERT_EQ(shared.ConnectList(2, "shared"), 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        OrvZSemaphoreX own;
        if (own.ConnectList(2) != 0) ++wrong;
        own.LockRecursive(__LINE__, kFile);
        int32_t total = 0;
        // Only this thread's own lock is found, whatever the others hold meanwhile.
        if (OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, &total) != 1 || total != 1) ++wrong;
        if (OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr) != &own) ++wrong;
        if (round % 10 == 0) {
          shared.Lock(-1, __LINE__, kFile);
          if (OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, nullptr) != 2) ++wrong;
          shared.Unlock();
        }
        own.UnlockRecursive();
        // Every other lock leaves the list through its destructor, while the probes go on.
        if (round % 2 == 0 && own.DisConnectList() != 0) ++wrong;
      }
      ++finished;
    });
  }
  // This thread holds nothing and keeps probing meanwhile.
  while (finished.load() < kThreads) {
    if (OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr) != nullptr) ++wrong;
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // A probe never made a member look held to its own destructor.
  EXPECT_EQ(orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZSemaphoreX", -1, destroyedHeld), reports);
  EXPECT_EQ(shared.DisConnectList(), 0);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), members);
}

}  // namespace
