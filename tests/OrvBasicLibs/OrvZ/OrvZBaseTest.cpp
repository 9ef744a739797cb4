#include "OrvBasicLibs/OrvZ/OrvZBase.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

TEST(OrvZBaseTest, TickCountAdvancesByTheRealTimeAcrossAWrapOf32Bits) {
  orvtest::FakeClock clock(0xFFFFFFF0ull);
  const uint64_t before = OrvZBase::GetTickCount();
  clock.Advance(0x20);  // the 32-bit tick wraps from 0xFFFFFFF0 to 0x10
  EXPECT_EQ(OrvZBase::GetTickCount() - before, 0x20u);
  clock.Advance(5);
  EXPECT_EQ(OrvZBase::GetTickCount() - before, 0x25u);
}

TEST(OrvZBaseTest, TickCountNeverGoesBackwards) {
  orvtest::FakeClock clock(5000);
  const uint64_t before = OrvZBase::GetTickCount();
  clock.SetMilliseconds(4000);  // a clock that steps back does not move the total back
  EXPECT_EQ(OrvZBase::GetTickCount(), before);
  clock.SetMilliseconds(4010);
  EXPECT_EQ(OrvZBase::GetTickCount(), before + 10);
}

TEST(OrvZBaseTest, SleepsGoThroughTheClock) {
  orvtest::FakeClock clock;
  OrvZSleep(12);
  OrvZSleepOrYield(7);
  OrvZSleepOrYield(0);  // a yield, not a sleep
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{12, 7}));
}
