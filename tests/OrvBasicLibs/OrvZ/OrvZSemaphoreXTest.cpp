#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker2.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker2.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXWaitObject.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kFile = "tests/OrvZSemaphoreXTest";

void ExpectFree(const OrvZSemaphoreX& lock, int32_t guard, const char* mark) {
  EXPECT_EQ(lock.m_lLockWord.load(), 0);
  EXPECT_EQ(lock.GetOwnerThreadId(), 0u);
  EXPECT_EQ(lock.GetHolderLine(), guard);
  EXPECT_STREQ(lock.GetHolderFile(), mark);
}

void ExpectHeld(const OrvZSemaphoreX& lock, int32_t line, const char* file) {
  EXPECT_EQ(lock.m_lLockWord.load(), 1);
  EXPECT_EQ(lock.GetOwnerThreadId(), GetCurrentThreadId());
  EXPECT_EQ(lock.GetHolderLine(), line);
  EXPECT_EQ(lock.GetHolderFile(), file);
}

void ExpectNoSleepers(const OrvZSemaphoreX& lock) {
  EXPECT_EQ(lock.m_pMainWaitObject.load(), nullptr);
  EXPECT_EQ(lock.m_pOtherWaitObject.load(), nullptr);
  EXPECT_EQ(lock.m_lMainWaiters.load(), 0);
  EXPECT_EQ(lock.m_lOtherWaiters.load(), 0);
}

}  // namespace

TEST(OrvZSemaphoreXTest, NewLockCarriesTheNewGuard) {
  OrvZSemaphoreX lock;
  ExpectFree(lock, 0x8765432, "(NEW)");
  EXPECT_EQ(lock.GetRecursionCount(), 0);
  EXPECT_EQ(lock.m_pRegNext, &lock);
  EXPECT_EQ(lock.m_pRegPrev, &lock);
  EXPECT_EQ(lock.m_lRegListIndex, 0);
  EXPECT_EQ(lock.GetRegistryName(), nullptr);
  EXPECT_EQ(lock.m_dwMainThreadId, OrvZSemaphoreX::GetMainThreadId());
  ExpectNoSleepers(lock);
  const bool multi = OrvZSemaphoreX::IsMultiProcessor();
  EXPECT_EQ(lock.m_lSpinCount, multi ? 1000 : 0);
  EXPECT_EQ(lock.m_lYieldCount, multi ? 50 : 0);
}

TEST(OrvZSemaphoreXTest, TheTestRunnerThreadIsTheMainThread) {
  // The settings were made during static initialisation, on the thread that now runs the tests.
  EXPECT_EQ(OrvZSemaphoreX::GetMainThreadId(), GetCurrentThreadId());
}

TEST(OrvZSemaphoreXTest, NoSpinLockNeverSpins) {
  OrvZSemaphoreX lock(OrvZSemaphoreX::NoSpin);
  EXPECT_EQ(lock.m_lSpinCount, 0);
  EXPECT_EQ(lock.m_lYieldCount, 0);
  ExpectFree(lock, 0x8765432, "(NEW)");
}

TEST(OrvZSemaphoreXTest, DestroyedLockCarriesTheDeletedGuard) {
  alignas(OrvZSemaphoreX) unsigned char storage[sizeof(OrvZSemaphoreX)];
  auto* lock = new (storage) OrvZSemaphoreX;
  lock->~OrvZSemaphoreX();
  // The guard words stay in memory after destruction, for memory dumps.
  int32_t line = 0;
  const char* file = nullptr;
  std::memcpy(&line, &lock->m_lHolderLine, sizeof(line));
  std::memcpy(&file, &lock->m_pszHolderFile, sizeof(file));
  EXPECT_EQ(line, static_cast<int32_t>(0x89abcdef));
  EXPECT_STREQ(file, "(DELETED)");
}

TEST(OrvZSemaphoreXTest, LockAndUnlockRecordHolderAndGuard) {
  OrvZSemaphoreX lock;
  lock.m_lRecursionCount = 7;
  ASSERT_TRUE(lock.Lock(-1, 42, kFile));
  ExpectHeld(lock, 42, kFile);
  lock.Unlock();
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
  EXPECT_EQ(lock.GetRecursionCount(), 7);  // the plain forms leave it alone
}

TEST(OrvZSemaphoreXTest, RecursiveLockKeepsTheFirstTaker) {
  OrvZSemaphoreX lock;
  lock.LockRecursive(10, kFile);
  lock.LockRecursive(20, "other");
  EXPECT_EQ(lock.GetRecursionCount(), 2);
  ExpectHeld(lock, 10, kFile);
  lock.UnlockRecursive();
  EXPECT_EQ(lock.GetRecursionCount(), 1);
  ExpectHeld(lock, 10, kFile);
  lock.UnlockRecursive();
  EXPECT_EQ(lock.GetRecursionCount(), 0);
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
  lock.UnlockRecursive();  // at level 0 nothing happens
  EXPECT_EQ(lock.GetRecursionCount(), 0);
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
}

TEST(OrvZSemaphoreXTest, TryLockTakesOnlyAFreeLock) {
  OrvZSemaphoreX lock;
  EXPECT_TRUE(lock.TryLock(5, kFile));
  EXPECT_FALSE(lock.TryLock(6, kFile));  // the plain lock is not recursive
  ExpectHeld(lock, 5, kFile);
  lock.Unlock();
  EXPECT_TRUE(lock.TryLockRecursive(7, kFile));
  EXPECT_TRUE(lock.TryLockRecursive(8, kFile));
  EXPECT_EQ(lock.GetRecursionCount(), 2);
  lock.UnlockRecursive();
  lock.UnlockRecursive();
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
}

TEST(OrvZSemaphoreXTest, LockerTakesNothingWithoutDoLockOrLock) {
  OrvZSemaphoreX lock;
  {
    OrvZSemaphoreXLocker locker(&lock, 1, kFile, false);
    ExpectFree(lock, 0x8765432, "(NEW)");
  }
  ExpectFree(lock, 0x8765432, "(NEW)");  // and releases nothing
  {
    OrvZSemaphoreXLocker locker(nullptr, 1, kFile);
    OrvZSemaphoreXRecursiveLocker recursive(nullptr, 1, kFile);
  }
  {
    OrvZSemaphoreXLocker locker(&lock, 3, kFile);
    ExpectHeld(lock, 3, kFile);
  }
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
}

TEST(OrvZSemaphoreXTest, RecursiveLockersNest) {
  OrvZSemaphoreX lock;
  {
    OrvZSemaphoreXRecursiveLocker outer(&lock, 1, kFile);
    {
      OrvZSemaphoreXRecursiveLocker inner(&lock, 2, kFile);
      EXPECT_EQ(lock.GetRecursionCount(), 2);
    }
    ExpectHeld(lock, 1, kFile);
  }
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
}

TEST(OrvZSemaphoreXTest, TwoLockLockersTakeTheSameLockOnce) {
  OrvZSemaphoreX lock;
  {
    OrvZSemaphoreXLocker2 pair(&lock, &lock, 9, kFile);
    EXPECT_EQ(pair.m_pSecond, nullptr);
    ExpectHeld(lock, 9, kFile);
  }
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
  {
    OrvZSemaphoreXRecursiveLocker2 pair(&lock, &lock, 9, kFile);
    EXPECT_EQ(lock.GetRecursionCount(), 1);
  }
  EXPECT_EQ(lock.GetRecursionCount(), 0);
  ExpectFree(lock, 0x1234567, "(UNLOCKED)");
}

TEST(OrvZSemaphoreXTest, TwoLockLockersHoldBothUntilTheEnd) {
  OrvZSemaphoreX a;
  OrvZSemaphoreX b;
  {
    OrvZSemaphoreXLocker2 pair(&a, &b, 11, kFile);
    ExpectHeld(a, 11, kFile);
    ExpectHeld(b, 11, kFile);
  }
  ExpectFree(a, 0x1234567, "(UNLOCKED)");
  ExpectFree(b, 0x1234567, "(UNLOCKED)");
  a.LockRecursive(1, kFile);  // already held by this thread: the pair adds a level
  {
    OrvZSemaphoreXRecursiveLocker2 pair(&a, &b, 12, kFile);
    EXPECT_EQ(a.GetRecursionCount(), 2);
    EXPECT_EQ(b.GetRecursionCount(), 1);
  }
  EXPECT_EQ(a.GetRecursionCount(), 1);
  EXPECT_EQ(b.GetRecursionCount(), 0);
  a.UnlockRecursive();
}

class OrvZSemaphoreXTimeoutTest : public ::testing::TestWithParam<std::pair<int32_t, std::vector<DWORD>>> {};

TEST_P(OrvZSemaphoreXTimeoutTest, SleepStepsGrowByOneMillisecondUpToTheTimeout) {
  const auto& [timeout, steps] = GetParam();
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock(-1, 77, kFile));
  orvtest::FakeClock clock;
  // The plain lock is not recursive: the holder's own second take contends and times out.
  EXPECT_FALSE(lock.Lock(timeout, 88, "loser"));
  EXPECT_EQ(clock.Waits(), steps);
  EXPECT_TRUE(clock.Sleeps().empty());
  ExpectHeld(lock, 77, kFile);  // a failed take records nothing
  ExpectNoSleepers(lock);
  lock.Unlock();
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZSemaphoreXTimeoutTest,
                         ::testing::Values(std::make_pair(1, std::vector<DWORD>{1}),
                                           std::make_pair(5, std::vector<DWORD>{1, 2, 2}),
                                           std::make_pair(10, std::vector<DWORD>{1, 2, 3, 4}),
                                           std::make_pair(20, std::vector<DWORD>{1, 2, 3, 4, 5, 5})));

TEST(OrvZSemaphoreXTest, LongWaitsStepUpToOneHundredMilliseconds) {
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  orvtest::FakeClock clock;
  EXPECT_FALSE(lock.Lock(5400));
  const std::vector<DWORD> waits = clock.Waits();
  ASSERT_GE(waits.size(), 101u);
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(waits[i], i + 1);
  EXPECT_EQ(waits[100], 100u);
  DWORD total = 0;
  for (DWORD w : waits) total += w;
  EXPECT_EQ(total, 5400u);  // the waited total counts the nominal steps
  lock.Unlock();
}

namespace {
class CancelAfter : public OrvZSemaphoreXCancel {
 public:
  explicit CancelAfter(int questions) : m_left(questions) {}
  bool IsWaitCancelled() override { return --m_left <= 0; }
  int m_left;
};
}  // namespace

TEST(OrvZSemaphoreXTest, CancelObjectEndsTheWaitAndKeepsStepsShort) {
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  orvtest::FakeClock clock;
  CancelAfter cancel(3);
  OrvZSemaphoreXStatistics stats;
  EXPECT_FALSE(lock.LockWithSleep(GetCurrentThreadId(), -1, &cancel, &stats));
  EXPECT_EQ(clock.Waits(), (std::vector<DWORD>{1, 1, 1}));
  EXPECT_EQ(stats.m_llSleepCount[1][0], 1);  // main thread, not taken
  ExpectNoSleepers(lock);
  lock.Unlock();
}

TEST(OrvZSemaphoreXTest, StatisticsRecordTheYieldStage) {
  if (!OrvZSemaphoreX::IsMultiProcessor()) GTEST_SKIP() << "no yield stage on one processor";
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  orvtest::FakeClock clock;
  OrvZSemaphoreXStatistics stats;
  EXPECT_FALSE(lock.LockWithSpin(GetCurrentThreadId(), 1, nullptr, &stats));
  EXPECT_EQ(stats.m_llSpinFailed, 1);
  EXPECT_EQ(stats.m_llSpinFailedTries, 50);
  EXPECT_EQ(stats.m_llSleepCount[1][0], 1);
  lock.Unlock();
  EXPECT_TRUE(lock.LockWithSpin(GetCurrentThreadId(), -1, nullptr, &stats));  // free: taken at the first try
  EXPECT_EQ(stats.m_llSpinTaken, 0);
  lock.Unlock();
}

TEST(OrvZSemaphoreXTest, OverwrittenLockWordIsReportedAndCountsAsHeld) {
  OrvZSemaphoreX lock;
  const char* const file = "OrvBasicLibs/OrvZ/OrvZSemaphoreX2";
  const char* const message = "OrvZSemaphoreXSpin::ErrorFunc4Lock() メモリが破壊されています。";
  const int32_t before = orvtest::AssertLogCount(file, -1, message);
  lock.m_lLockWord = 2;  // a stray write
  orvtest::FakeClock clock;
  EXPECT_FALSE(lock.Lock(3));
  EXPECT_GT(orvtest::AssertLogCount(file, -1, message), before);
  EXPECT_EQ(lock.m_lLockWord.load(), 2);  // left for the diagnostics to see
  lock.m_lLockWord = 0;
  EXPECT_TRUE(lock.Lock(3));
  lock.Unlock();
}

TEST(OrvZSemaphoreXTest, SleeperWithoutAWaitObjectPollsInOneMillisecondSleeps) {
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  const uint32_t bucket = OrvZSemaphoreX::WaitBucketOf(GetCurrentThreadId());
  std::vector<OrvZSemaphoreXWaitObject*> drained;
  {
    orvtest::FailingAllocator allocator(-1);
    // Empty this thread's bucket so that the sleeper has to make a wait object, which fails.
    while (OrvZSemaphoreXWaitObject* w = OrvZSemaphoreXWaitPool::Take(bucket)) drained.push_back(w);
    orvtest::FakeClock clock;
    EXPECT_FALSE(lock.Lock(5));
    EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{1, 1, 1, 1, 1}));
    EXPECT_TRUE(clock.Waits().empty());
    ExpectNoSleepers(lock);
  }
  for (OrvZSemaphoreXWaitObject* w : drained) OrvZSemaphoreXWaitPool::Return(bucket, w);
  lock.Unlock();
}

TEST(OrvZSemaphoreXTest, SleeperTakesTheLatestWaitObjectOfItsBucketAndReturnsIt) {
  const uint32_t bucket = OrvZSemaphoreX::WaitBucketOf(GetCurrentThreadId());
  OrvZSemaphoreXWaitObject* latest = OrvZSemaphoreXWaitPool::Take(bucket);
  ASSERT_NE(latest, nullptr);
  EXPECT_FALSE(OrvZSemaphoreXWaitPool::Contains(latest));
  OrvZSemaphoreXWaitPool::Return(bucket, latest);
  EXPECT_TRUE(OrvZSemaphoreXWaitPool::Contains(latest));

  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  {
    orvtest::FakeClock clock;
    EXPECT_FALSE(lock.Lock(2));
  }
  ExpectNoSleepers(lock);
  EXPECT_TRUE(OrvZSemaphoreXWaitPool::Contains(latest));
  OrvZSemaphoreXWaitObject* again = OrvZSemaphoreXWaitPool::Take(bucket);
  EXPECT_EQ(again, latest);  // last in, first out
  OrvZSemaphoreXWaitPool::Return(bucket, again);
  lock.Unlock();
}

TEST(OrvZSemaphoreXTest, WaitBucketSpreadsThreadIds) {
  EXPECT_EQ(OrvZSemaphoreX::WaitBucketOf(0), 0u);
  EXPECT_EQ(OrvZSemaphoreX::WaitBucketOf(0x12345678), (0x12345678u ^ (0x12345678u >> 4) ^ (0x12345678u >> 8) ^
                                                        (0x12345678u >> 12) ^ (0x12345678u >> 16) ^ (0x12345678u >> 20) ^
                                                        (0x12345678u >> 24) ^ (0x12345678u >> 28)) & 15u);
  for (DWORD t = 0; t < 1000; ++t) EXPECT_LT(OrvZSemaphoreX::WaitBucketOf(t), 16u);
}

#ifndef NDEBUG
TEST(OrvZSemaphoreXTest, DestroyingAHeldLockIsReportedInDebugBuilds) {
  // The report is not silent, so it also goes to the debug file, which is kept out of the way.
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  const char* const file = "OrvBasicLibs/OrvZ/OrvZSemaphoreX";
  const char* const message = "OrvZSemaphoreX::~OrvZSemaphoreX() : the lock is held or waited for.";
  const int32_t before = orvtest::AssertLogCount(file, -1, message);
  {
    OrvZSemaphoreX lock;
    lock.Lock();
  }
  EXPECT_EQ(orvtest::AssertLogCount(file, -1, message), before + 1);
  {
    OrvZSemaphoreX lock;
    lock.Lock();
    lock.Unlock();
  }
  EXPECT_EQ(orvtest::AssertLogCount(file, -1, message), before + 1);
}
#endif
