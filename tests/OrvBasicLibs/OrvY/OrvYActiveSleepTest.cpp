#include "OrvBasicLibs/OrvY/OrvYActiveSleep.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// `checks` checks with `workMs` of work before each; answers the sleeps they made.
std::vector<DWORD> Work(orvtest::FakeClock& clock, OrvYActiveSleep& throttle, int checks, uint64_t workMs) {
  const size_t before = clock.Sleeps().size();
  for (int i = 0; i < checks; ++i) {
    clock.Advance(workMs);
    throttle.Throttle();
  }
  const std::vector<DWORD> sleeps = clock.Sleeps();
  return std::vector<DWORD>(sleeps.begin() + static_cast<long>(before), sleeps.end());
}

}  // namespace

TEST(OrvYActiveSleepTest, TheFirstCheckOnlyRemembersTheTime) {
  orvtest::FakeClock clock;
  OrvYActiveSleep throttle;
  throttle.Throttle();
  EXPECT_NE(throttle.m_llLastCheck, 0);
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST(OrvYActiveSleepTest, HalfTheTimeWithTwoMillisecondsOfWorkSettlesAtTwoMillisecondsOfSleepPerCheck) {
  orvtest::FakeClock clock;
  OrvYActiveSleep throttle;
  throttle.m_lWorkPercent = 50;
  throttle.Throttle();
  const std::vector<DWORD> sleeps = Work(clock, throttle, 16, 2);
  ASSERT_EQ(sleeps.size(), 16u);
  EXPECT_EQ(sleeps[0], 0u);  // nothing worked yet: a yield
  for (DWORD ms : sleeps) EXPECT_LE(ms, 2u);
  // The time between checks includes the sleep, so the sleep settles at half of 4 ms.
  for (size_t i = 8; i < sleeps.size(); ++i) EXPECT_EQ(sleeps[i], 2u) << i;
  EXPECT_NEAR(static_cast<double>(throttle.m_llSlept), static_cast<double>(throttle.m_llWorked) / 2, 3000.0);
}

TEST(OrvYActiveSleepTest, EachSleepIsCappedAtTheLongestSleep) {
  orvtest::FakeClock clock;
  OrvYActiveSleep throttle;
  throttle.m_lWorkPercent = 50;
  throttle.Throttle();
  const std::vector<DWORD> sleeps = Work(clock, throttle, 10, 10);
  ASSERT_EQ(sleeps.size(), 10u);
  for (size_t i = 1; i < sleeps.size(); ++i) EXPECT_EQ(sleeps[i], 5u) << i;
}

TEST(OrvYActiveSleepTest, WithoutThrottlingTheThreadYieldsAtMostOncePerCheckInterval) {
  orvtest::FakeClock clock;
  OrvYActiveSleep throttle;
  throttle.Throttle();
  // 10 ms between checks, 50 ms interval: one yield per five checks.
  const std::vector<DWORD> sleeps = Work(clock, throttle, 20, 10);
  EXPECT_EQ(sleeps, (std::vector<DWORD>{0, 0, 0, 0}));
}

// The pause restarts the statistics and is not taken for work: the checks after it behave as after
// a fresh start instead of sleeping the pause off.
TEST(OrvYActiveSleepTest, ACheckAfterALongPauseRestartsTheStatisticsWithoutSleeping) {
  orvtest::FakeClock clock;
  OrvYActiveSleep throttle;
  throttle.m_lWorkPercent = 50;
  throttle.Throttle();
  Work(clock, throttle, 6, 2);
  EXPECT_EQ(Work(clock, throttle, 1, 150), (std::vector<DWORD>{0}));
  EXPECT_EQ(throttle.m_llWorked, 0);
  EXPECT_EQ(throttle.m_llSlept, 0);
  EXPECT_EQ(throttle.m_lCallsPerCheck, 1);
  // Counted as work, the pause would be slept off in 5 ms slices now.
  EXPECT_TRUE(Work(clock, throttle, 3, 2).empty());
  EXPECT_EQ(throttle.m_llWorked, 0);
}
