#include "platform/Clock.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

TEST(ClockTest, TickCountIsMillisecondsCutTo32Bits) {
  orvtest::FakeClock clock((1ull << 32) + 25);
  EXPECT_EQ(GetTickCount64(), (1ull << 32) + 25);
  EXPECT_EQ(GetTickCount(), 25u);
}

TEST(ClockTest, PerformanceCounterCountsNanoseconds) {
  orvtest::FakeClock clock(7);
  LARGE_INTEGER frequency{};
  LARGE_INTEGER counter{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  EXPECT_EQ(counter.QuadPart, 7000000);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(ClockTest, SleepGoesThroughTheInstalledClock) {
  orvtest::FakeClock clock(100);
  Sleep(30);
  Sleep(0);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{30, 0}));
  EXPECT_EQ(GetTickCount64(), 130u);
}

TEST(ClockTest, RemovingTheFakeRestoresTheSystemClock) {
  platform::Clock* before = &platform::GetClock();
  {
    orvtest::FakeClock clock;
    EXPECT_EQ(&platform::GetClock(), &clock);
  }
  EXPECT_EQ(&platform::GetClock(), before);
  EXPECT_EQ(before, &platform::SystemClock());
}

TEST(ClockTest, SystemClockIsMonotonic) {
  uint64_t a = platform::SystemClock().MonotonicNanoseconds();
  uint64_t b = platform::SystemClock().MonotonicNanoseconds();
  EXPECT_LE(a, b);
}
