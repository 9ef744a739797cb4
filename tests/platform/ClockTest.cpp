#include "platform/Clock.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <ctime>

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

TEST(ClockTest, SystemWallClockIsTheTimeOfDay) {
  const int64_t before = static_cast<int64_t>(time(nullptr));
  const int64_t seconds = platform::SystemClock().RealtimeNanoseconds() / 1000000000;
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, static_cast<int64_t>(time(nullptr)));
}

TEST(ClockTest, FakeWallClockMovesWithTheMonotonicClock) {
  orvtest::FakeClock clock(5000);
  clock.SetRealtimeSeconds(1700000000);
  EXPECT_EQ(platform::GetClock().RealtimeNanoseconds(), 1700000000ll * 1000000000);
  Sleep(1500);
  EXPECT_EQ(platform::GetClock().RealtimeNanoseconds(), 1700000001500ll * 1000000);
  EXPECT_EQ(GetTickCount64(), 6500u);
}
