#include "OrvBasicLibs/OrvY/OrvYTimer.h"
#include "OrvBasicLibs/OrvY/OrvYTimerOwner.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Ticks {
  std::vector<DWORD> threads;  // the thread of each tick
  void OnTick(OrvYTimer<Ticks>* /*timer*/, void* /*userData*/) { threads.push_back(GetCurrentThreadId()); }
};

using TickTimer = OrvYTimer<Ticks>;

// The test's thread is the timer thread, pumped by hand with a fake clock; other threads only ask.
class OrvYTimerConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvYSetTimerThread();
    platform::SetIdleHandler([] { OrvYProcessTimersOnIdle(); });
  }
  void TearDown() override { platform::SetIdleHandler(nullptr); }

  int Pass(uint64_t ms) {
    m_clock.Advance(ms);
    return platform::PumpMessages();
  }

  // Runs `request` on a thread other than the timer thread.
  template <class Request>
  static void FromWorker(Request request) {
    std::thread worker(request);
    worker.join();
  }

  orvtest::FakeClock m_clock;
};

}  // namespace

TEST_F(OrvYTimerConcurrencyTest, ATimerStartedFromAWorkerWaitsForTheIdlePassThenTicksOnceOnTheTimerThread) {
  orvtest::Watchdog watchdog(60, "ATimerStartedFromAWorkerWaitsForTheIdlePassThenTicksOnceOnTheTimerThread");
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  FromWorker([&] { timer.Start(500, 0); });
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(platform::ThreadTimerCount(), 0);  // no loop timer before the idle pass
  int32_t pending = -1;
  EXPECT_EQ(OrvYGetTimerStatistics(&pending, nullptr), 1);
  EXPECT_EQ(pending, 1);

  EXPECT_EQ(Pass(200), 0);  // nothing due: the idle pass sets the loop timer for the 300 ms left
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
  EXPECT_EQ(OrvYGetTimerStatistics(&pending, nullptr), 1);
  EXPECT_EQ(pending, 0);
  Pass(299);
  EXPECT_TRUE(ticks.threads.empty());
  EXPECT_EQ(Pass(1), 1);
  ASSERT_EQ(ticks.threads.size(), 1u);
  EXPECT_EQ(ticks.threads[0], GetCurrentThreadId());
  Pass(1000);
  EXPECT_EQ(ticks.threads.size(), 1u);
  EXPECT_FALSE(timer.IsRunning());
}

// A one-shot timer that is due before any idle pass (its tick held back) is delivered by the pass
// itself, once.
TEST_F(OrvYTimerConcurrencyTest, AOneShotTimerDueBeforeTheIdlePassIsDeliveredByThePassOnce) {
  orvtest::Watchdog watchdog(60, "AOneShotTimerDueBeforeTheIdlePassIsDeliveredByThePassOnce");
  Ticks ticks;
  TickTimer timer(&ticks, &Ticks::OnTick);
  FromWorker([&] { timer.Start(500, 0); });
  Pass(600);
  EXPECT_EQ(ticks.threads.size(), 1u);
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
  for (int i = 0; i < 5; ++i) Pass(100);
  EXPECT_EQ(ticks.threads.size(), 1u);
}

TEST_F(OrvYTimerConcurrencyTest, TheStatisticsCountTwoRunningTimersAndOnePendingOne) {
  orvtest::Watchdog watchdog(60, "TheStatisticsCountTwoRunningTimersAndOnePendingOne");
  Ticks ticks;
  TickTimer first(&ticks, &Ticks::OnTick);
  TickTimer second(&ticks, &Ticks::OnTick);
  TickTimer third(&ticks, &Ticks::OnTick);
  first.Start(1000, 1000);
  second.Start(2000, 0);
  FromWorker([&] { third.Start(3000, 0); });
  int32_t pending = -1;
  int32_t active = -1;
  EXPECT_EQ(OrvYGetTimerStatistics(&pending, &active), 3);
  EXPECT_EQ(pending, 1);
  EXPECT_EQ(active, 2);
  EXPECT_STREQ(OrvYGetTimerStatisticsText().GetString(), "Count=3, Pending=1\r\n");
}

// Off the timer thread a stop cannot kill the loop timer: its next tick is ignored and kills it;
// a close parks the kill for the idle pass, which then takes the timer out of the registry.
TEST_F(OrvYTimerConcurrencyTest, StopAndCloseFromAWorkerAreCarriedOutOnTheTimerThread) {
  orvtest::Watchdog watchdog(60, "StopAndCloseFromAWorkerAreCarriedOutOnTheTimerThread");
  Ticks ticks;
  TickTimer stopped(&ticks, &Ticks::OnTick);
  stopped.Start(100, 100);
  FromWorker([&] { stopped.Stop(); });
  EXPECT_FALSE(stopped.IsRunning());
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
  Pass(100);
  EXPECT_TRUE(ticks.threads.empty());
  EXPECT_EQ(platform::ThreadTimerCount(), 0);

  TickTimer closed(&ticks, &Ticks::OnTick);
  closed.Start(1000, 1000);
  FromWorker([&] { closed.Close(); });
  EXPECT_EQ(OrvYGetTimerStatistics(nullptr, nullptr), 2);
  Pass(10);  // the idle pass kills the loop timer and drops the closed timer
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
  EXPECT_EQ(OrvYGetTimerStatistics(nullptr, nullptr), 1);
  Pass(1000);
  EXPECT_TRUE(ticks.threads.empty());
}
