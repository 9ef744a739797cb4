#include "OrvBasicLibs/OrvY/OrvYTimer.h"
#include "OrvBasicLibs/OrvY/OrvYTimerOwner.h"
#include "OrvBasicLibs/OrvY/OrvYWinTimer.h"
#include "platform/MessageLoop.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The owner object of the application's timers: a member function is the tick.
struct Ticks {
  int count = 0;
  void* lastUserData = nullptr;
  // Set by a test: what the tick does to its own timer.
  enum class Then { NOTHING, STOP, CLOSE, RESTART } then = Then::NOTHING;

  void OnTick(OrvYTimer<Ticks>* timer, void* userData) {
    ++count;
    lastUserData = userData;
    if (then == Then::STOP) timer->Stop();
    if (then == Then::CLOSE) timer->Close();
    if (then == Then::RESTART) timer->Start(300, 0, userData);
  }
};

using TickTimer = OrvYTimer<Ticks>;

// The test's thread is the timer thread; its loop is pumped by hand with a fake clock, and the
// idle handler is the application's: the timers' idle pass.
class OrvYTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvYSetTimerThread();
    platform::SetIdleHandler([] { OrvYProcessTimersOnIdle(); });
  }
  void TearDown() override { platform::SetIdleHandler(nullptr); }

  // Moves the clock on by `ms` and runs one pass of the loop.
  int Pass(uint64_t ms) {
    m_clock.Advance(ms);
    return platform::PumpMessages();
  }

  static OrvYWinTimer* PartOf(TickTimer& timer) {
    return static_cast<OrvYWinTimer*>(timer.m_winTimer.m_pContents.load());
  }

  orvtest::FakeClock m_clock;
};

}  // namespace

TEST_F(OrvYTimerTest, AFirstDelayThenAPeriodGetsItsOwnLoopTimerAfterTheFirstTick) {
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  int userData = 0;
  timer.Start(100, 1000, &userData);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
  Pass(99);
  EXPECT_EQ(ticks.count, 0);
  Pass(1);
  EXPECT_EQ(ticks.count, 1);
  EXPECT_EQ(ticks.lastUserData, &userData);
  EXPECT_EQ(platform::ThreadTimerCount(), 1);  // the first loop timer gave way to one of 1000 ms
  Pass(999);
  EXPECT_EQ(ticks.count, 1);
  Pass(1);
  EXPECT_EQ(ticks.count, 2);
  Pass(1000);
  EXPECT_EQ(ticks.count, 3);
  EXPECT_TRUE(timer.IsRunning());
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
  Pass(5000);
  EXPECT_EQ(ticks.count, 3);
}

TEST_F(OrvYTimerTest, WithEqualFirstDelayAndPeriodOneLoopTimerServesThroughout) {
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  timer.Start(1000, 1000);
  const UINT_PTR id = PartOf(timer)->m_uTimerId;
  ASSERT_NE(id, 0u);
  for (int i = 1; i <= 3; ++i) {
    Pass(1000);
    EXPECT_EQ(ticks.count, i);
    EXPECT_EQ(PartOf(timer)->m_uTimerId, id);
  }
}

TEST_F(OrvYTimerTest, AOneShotTimerTicksOnceAndEndsIdle) {
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  timer.Start(500, 0);
  Pass(500);
  EXPECT_EQ(ticks.count, 1);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
  Pass(5000);
  EXPECT_EQ(ticks.count, 1);
}

TEST_F(OrvYTimerTest, StartingARunningTimerRestartsItFromTheNewFirstDelay) {
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  timer.Start(500, 0);
  Pass(400);
  timer.Start(500, 0);
  Pass(400);
  EXPECT_EQ(ticks.count, 0);
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
  Pass(100);
  EXPECT_EQ(ticks.count, 1);
}

TEST_F(OrvYTimerTest, TheTickMayStopCloseOrRestartItsOwnTimer) {
  Ticks stopping;
  stopping.then = Ticks::Then::STOP;
  TickTimer stopped(&stopping, &Ticks::OnTick);
  stopped.Start(100, 100);
  Pass(100);
  Pass(100);
  EXPECT_EQ(stopping.count, 1);
  EXPECT_FALSE(stopped.IsRunning());

  Ticks restarting;
  restarting.then = Ticks::Then::RESTART;
  TickTimer restarted(&restarting, &Ticks::OnTick);
  restarted.Start(100, 0);
  Pass(100);
  EXPECT_EQ(restarting.count, 1);
  EXPECT_TRUE(restarted.IsRunning());
  Pass(299);
  EXPECT_EQ(restarting.count, 1);
  Pass(1);
  EXPECT_EQ(restarting.count, 2);
  restarting.then = Ticks::Then::NOTHING;
  restarted.Stop();

  Ticks closing;
  closing.then = Ticks::Then::CLOSE;
  TickTimer closed(&closing, &Ticks::OnTick);
  closed.Start(100, 100);
  Pass(100);
  Pass(100);
  EXPECT_EQ(closing.count, 1);
  EXPECT_TRUE(closed.m_bClosed.load());
  // A closed timer stays closed: it is not registered again.
  closed.Start(100, 100);
  EXPECT_FALSE(closed.IsRunning());
  Pass(100);
  EXPECT_EQ(closing.count, 1);
}

TEST_F(OrvYTimerTest, ClosingTheLastTimerDeletesTheRegistryAndTheNextStartMakesItAgain) {
  EXPECT_FALSE(OrvYTimerOwner::HasRegistry());
  Ticks ticks;
  auto first = std::make_unique<TickTimer>(&ticks, &Ticks::OnTick);
  TickTimer second(&ticks, &Ticks::OnTick);
  first->Start(100, 100);
  second.Start(200, 0);
  EXPECT_TRUE(OrvYTimerOwner::HasRegistry());
  EXPECT_EQ(OrvYGetTimerStatistics(nullptr, nullptr), 2);
  first.reset();  // the destructor closes
  EXPECT_EQ(OrvYGetTimerStatistics(nullptr, nullptr), 1);
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
  second.Close();
  EXPECT_FALSE(OrvYTimerOwner::HasRegistry());
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
  EXPECT_EQ(OrvYGetTimerStatistics(nullptr, nullptr), 0);

  TickTimer third(&ticks, &Ticks::OnTick);
  third.Start(100, 0);
  EXPECT_TRUE(OrvYTimerOwner::HasRegistry());
  Pass(100);
  EXPECT_EQ(ticks.count, 1);
}

TEST_F(OrvYTimerTest, ATickForAnIdNoTimerHoldsKillsThatLoopTimer) {
  const UINT_PTR id = SetTimer(nullptr, 0, 100, &OrvYTimerProc);
  ASSERT_NE(id, 0u);
  Pass(100);
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
}

TEST_F(OrvYTimerTest, TheStatisticsTextCountsRegisteredAndPendingTimers) {
  EXPECT_STREQ(OrvYGetTimerStatisticsText().GetString(), "Count=0, Pending=0\r\n");
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  timer.Start(100, 0);
  int32_t pending = -1;
  int32_t active = -1;
  EXPECT_EQ(OrvYGetTimerStatistics(&pending, &active), 1);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(active, 1);
  EXPECT_STREQ(OrvYGetTimerStatisticsText().GetString(), "Count=1, Pending=0\r\n");
}
