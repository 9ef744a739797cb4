#include "platform/CSemaphore.h"

#include "tests/support/FakeClock.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CSemaphoreTest, BinarySemaphoreStartsSignalledAndLosesAnExtraSignal) {
  CSemaphore semaphore(1, 1);
  EXPECT_FALSE(semaphore.Unlock());  // already signalled: the signal is lost
  EXPECT_TRUE(semaphore.Lock(0));
  EXPECT_FALSE(semaphore.Lock(0));
  EXPECT_TRUE(semaphore.Unlock());
  EXPECT_FALSE(semaphore.Unlock());
  EXPECT_TRUE(semaphore.Lock(0));
  EXPECT_FALSE(semaphore.Lock(0));
}

TEST(CSemaphoreTest, CountingSemaphoreRefusesToPassItsMaximum) {
  CSemaphore semaphore(0, 3);
  LONG previous = -1;
  EXPECT_TRUE(semaphore.Unlock(2, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(semaphore.Unlock(2, &previous));
  EXPECT_EQ(previous, 0);  // unchanged by the refused release
  EXPECT_FALSE(semaphore.Unlock(0, nullptr));
  EXPECT_TRUE(semaphore.Lock(0));
  EXPECT_TRUE(semaphore.Lock(0));
  EXPECT_FALSE(semaphore.Lock(0));
}

TEST(CSemaphoreTest, TimedWaitRunsThroughTheClock) {
  orvtest::FakeClock clock(0);
  CSemaphore semaphore(0, 1);
  EXPECT_FALSE(semaphore.Lock(40));
  EXPECT_EQ(clock.Waits(), (std::vector<DWORD>{40}));
  EXPECT_EQ(GetTickCount64(), 40u);
  semaphore.Unlock();
  EXPECT_TRUE(semaphore.Lock(40));
  EXPECT_EQ(GetTickCount64(), 40u);  // a signalled wait takes no time
}

TEST(CSemaphoreTest, InfiniteWaitWakesOnRelease) {
  orvtest::Watchdog watchdog(30, "CSemaphoreTest.InfiniteWaitWakesOnRelease");
  CSemaphore semaphore(0, 1);
  std::atomic<bool> acquired{false};
  std::thread waiter([&] { acquired = semaphore.Lock(INFINITE) != FALSE; });
  EXPECT_TRUE(semaphore.Unlock());
  waiter.join();
  EXPECT_TRUE(acquired);
}
