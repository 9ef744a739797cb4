#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker2.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker2.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXWaitObject.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
constexpr const char* kFile = "tests/OrvZSemaphoreXConcurrencyTest";
}

TEST(OrvZSemaphoreXConcurrencyTest, EightThreadsCountExactlyUnderOneLock) {
  orvtest::Watchdog watchdog(120, "EightThreadsCountExactlyUnderOneLock");
  OrvZSemaphoreX lock;
  int64_t counter = 0;  // plain: the lock is the only protection
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100000; ++i) {
        OrvZSemaphoreXLocker locker(&lock, __LINE__, kFile);
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 800000);
  EXPECT_EQ(lock.m_lLockWord.load(), 0);
  EXPECT_EQ(lock.m_lOtherWaiters.load(), 0);
}

TEST(OrvZSemaphoreXConcurrencyTest, MainThreadAndWorkersCountExactlyWithRecursion) {
  orvtest::Watchdog watchdog(120, "MainThreadAndWorkersCountExactlyWithRecursion");
  OrvZSemaphoreX lock(OrvZSemaphoreX::NoSpin);  // every contended take sleeps
  int64_t counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      OrvZSemaphoreXRecursiveLocker outer(&lock, __LINE__, kFile);
      OrvZSemaphoreXRecursiveLocker inner(&lock, __LINE__, kFile);
      ++counter;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work);
  work();  // this thread is the favoured main thread
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 100000);
  EXPECT_EQ(lock.GetRecursionCount(), 0);
  EXPECT_EQ(lock.m_pMainWaitObject.load(), nullptr);
  EXPECT_EQ(lock.m_pOtherWaitObject.load(), nullptr);
}

TEST(OrvZSemaphoreXConcurrencyTest, OppositeOrderPairsDoNotDeadlock) {
  orvtest::Watchdog watchdog(120, "OppositeOrderPairsDoNotDeadlock");
  OrvZSemaphoreX a;
  OrvZSemaphoreX b;
  int64_t shared = 0;
  std::thread first([&] {
    for (int i = 0; i < 20000; ++i) {
      OrvZSemaphoreXLocker2 pair(&a, &b, __LINE__, kFile);
      ++shared;
    }
  });
  std::thread second([&] {
    for (int i = 0; i < 20000; ++i) {
      OrvZSemaphoreXLocker2 pair(&b, &a, __LINE__, kFile);
      ++shared;
    }
  });
  first.join();
  second.join();
  EXPECT_EQ(shared, 40000);
}

TEST(OrvZSemaphoreXConcurrencyTest, OppositeOrderRecursivePairsDoNotDeadlock) {
  orvtest::Watchdog watchdog(120, "OppositeOrderRecursivePairsDoNotDeadlock");
  OrvZSemaphoreX a;
  OrvZSemaphoreX b;
  int64_t shared = 0;
  auto run = [&](OrvZSemaphoreX* x, OrvZSemaphoreX* y) {
    for (int i = 0; i < 20000; ++i) {
      OrvZSemaphoreXRecursiveLocker2 pair(x, y, __LINE__, kFile);
      OrvZSemaphoreXRecursiveLocker2 again(y, x, __LINE__, kFile);  // both held: one more level each
      ++shared;
    }
  };
  std::thread first(run, &a, &b);
  std::thread second(run, &b, &a);
  first.join();
  second.join();
  EXPECT_EQ(shared, 40000);
  EXPECT_EQ(a.GetRecursionCount(), 0);
  EXPECT_EQ(b.GetRecursionCount(), 0);
}

TEST(OrvZSemaphoreXConcurrencyTest, ReleaseOnAnotherThreadWakesTheSleeper) {
  orvtest::Watchdog watchdog(60, "ReleaseOnAnotherThreadWakesTheSleeper");
  OrvZSemaphoreX lock;
  std::thread takerA([&] { ASSERT_TRUE(lock.Lock(-1, __LINE__, kFile)); });
  takerA.join();
  std::atomic<bool> gotIt{false};
  std::thread waiterC([&] {
    lock.Lock(-1, __LINE__, kFile);
    gotIt = true;
    lock.Unlock();
  });
  orvtest::WaitUntil([&] { return lock.m_lOtherWaiters.load() > 0; });  // C sleeps
  EXPECT_FALSE(gotIt.load());
  std::thread releaserB([&] { lock.Unlock(); });
  releaserB.join();
  waiterC.join();
  EXPECT_TRUE(gotIt.load());
  EXPECT_EQ(lock.m_lOtherWaiters.load(), 0);
}

TEST(OrvZSemaphoreXConcurrencyTest, SleepersOfOneClassShareOneWaitObject) {
  orvtest::Watchdog watchdog(60, "SleepersOfOneClassShareOneWaitObject");
  OrvZSemaphoreX lock;
  ASSERT_TRUE(lock.Lock());
  std::atomic<int> done{0};
  auto sleeper = [&] {
    lock.Lock(-1, __LINE__, kFile);
    ++done;
    lock.Unlock();
  };
  std::thread one(sleeper);
  std::thread two(sleeper);
  orvtest::WaitUntil([&] { return lock.m_lOtherWaiters.load() == 2; });
  OrvZSemaphoreXWaitObject* shared = lock.m_pOtherWaitObject.load();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(lock.m_pMainWaitObject.load(), nullptr);
  EXPECT_FALSE(OrvZSemaphoreXWaitPool::Contains(shared));
  lock.Unlock();
  one.join();
  two.join();
  EXPECT_EQ(done.load(), 2);
  EXPECT_EQ(lock.m_pOtherWaitObject.load(), nullptr);
  EXPECT_EQ(lock.m_lOtherWaiters.load(), 0);
  EXPECT_TRUE(OrvZSemaphoreXWaitPool::Contains(shared));
}

TEST(OrvZSemaphoreXConcurrencyTest, TakerKeepsWaitingOnAnOverwrittenWordUntilItIsRepaired) {
  orvtest::Watchdog watchdog(60, "TakerKeepsWaitingOnAnOverwrittenWordUntilItIsRepaired");
  const char* const file = "OrvBasicLibs/OrvZ/OrvZSemaphoreX2";
  const char* const message = "OrvZSemaphoreXSpin::ErrorFunc4Lock() メモリが破壊されています。";
  OrvZSemaphoreX lock;
  lock.m_lLockWord = 2;
  const int32_t before = orvtest::AssertLogCount(file, -1, message);
  std::atomic<bool> taken{false};
  std::thread taker([&] {
    lock.Lock(-1, __LINE__, kFile);
    taken = true;
  });
  orvtest::WaitUntil([&] { return orvtest::AssertLogCount(file, -1, message) > before; });
  EXPECT_FALSE(taken.load());
  lock.m_lLockWord = 0;  // repaired
  taker.join();
  EXPECT_TRUE(taken.load());
  EXPECT_EQ(lock.m_lLockWord.load(), 1);
  lock.Unlock();
}
