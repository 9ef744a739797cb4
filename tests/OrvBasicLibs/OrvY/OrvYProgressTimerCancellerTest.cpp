#include "OrvBasicLibs/OrvY/OrvYProgressTimerCanceller.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

int64_t Now() {
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

TEST(OrvYProgressTimerCancellerTest, ItIsAProgressOfItsOwnKind) {
  OrvYProgressTimerCanceller canceller;
  OrvZProgress& progress = canceller;
  EXPECT_EQ(progress.GetKind(), 10);
  EXPECT_TRUE(progress.IsPollingCancel());
  EXPECT_EQ(progress.GetReportedPercent(), -1);
}

TEST(OrvYProgressTimerCancellerTest, ItSaysNoUntilTheLimitHasPassedSinceArmingThenYesForGood) {
  orvtest::FakeClock clock;
  OrvYProgressTimerCanceller canceller;
  EXPECT_FALSE(canceller.IsCancel());  // not armed
  canceller.m_llTimeLimit = 20000;
  canceller.m_llArmedTime = Now();
  clock.Advance(19);
  EXPECT_FALSE(canceller.IsCancel());
  EXPECT_FALSE(canceller.m_bCancelled);
  clock.Advance(1);
  EXPECT_TRUE(canceller.IsCancel());
  EXPECT_TRUE(canceller.m_bCancelled);
  // Armed again with a longer limit, it stays cancelled.
  canceller.m_llTimeLimit = 500000;
  canceller.m_llArmedTime = Now();
  EXPECT_TRUE(canceller.IsCancel());
}

TEST(OrvYProgressTimerCancellerTest, ALimitOfZeroOrLessCancelsAtTheFirstQuery) {
  orvtest::FakeClock clock;
  for (int64_t limit : {0, -1}) {
    OrvYProgressTimerCanceller canceller;
    canceller.m_llTimeLimit = limit;
    canceller.m_llArmedTime = Now();
    EXPECT_TRUE(canceller.IsCancel()) << limit;
  }
}
