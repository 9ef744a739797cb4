#include "platform/MessageLoop.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT_PTR> g_fired;  // ids in the order their procedures ran

void Record(HWND /*window*/, UINT message, UINT_PTR id, DWORD /*time*/) {
  EXPECT_EQ(message, WM_TIMER);
  g_fired.push_back(id);
}

UINT_PTR g_toKill = 0;

void KillOther(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  g_fired.push_back(id);
  KillTimer(nullptr, g_toKill);
}

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { g_fired.clear(); }
  void TearDown() override {
    for (UINT_PTR id : m_ids) KillTimer(nullptr, id);
    platform::SetIdleHandler(nullptr);
  }
  UINT_PTR Set(UINT elapse, TIMERPROC proc = &Record) {
    const UINT_PTR id = SetTimer(nullptr, 0, elapse, proc);
    m_ids.push_back(id);
    return id;
  }

  orvtest::FakeClock m_clock;
  std::vector<UINT_PTR> m_ids;
};

}  // namespace

TEST_F(MessageLoopTest, ATimerFiresEveryElapseUntilKilledAndMissedTicksFoldIntoOne) {
  const UINT_PTR id = Set(100);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(platform::MillisecondsToNextTimer(), 100);
  m_clock.Advance(99);
  EXPECT_EQ(platform::PumpMessages(), 0);
  m_clock.Advance(1);
  EXPECT_EQ(platform::PumpMessages(), 1);
  m_clock.Advance(350);  // three periods missed: one delivery
  EXPECT_EQ(platform::PumpMessages(), 1);
  EXPECT_EQ(platform::MillisecondsToNextTimer(), 100);
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{id, id}));
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_FALSE(KillTimer(nullptr, id));
  m_clock.Advance(1000);
  EXPECT_EQ(platform::PumpMessages(), 0);
  EXPECT_EQ(platform::MillisecondsToNextTimer(), -1);
}

TEST_F(MessageLoopTest, DueTimersFireInTheOrderOfTheirDueTimesAndResettingKeepsTheId) {
  const UINT_PTR late = Set(300);
  const UINT_PTR early = Set(100);
  EXPECT_EQ(SetTimer(nullptr, late, 50, &Record), late);
  EXPECT_EQ(platform::ThreadTimerCount(), 2);
  m_clock.Advance(100);
  EXPECT_EQ(platform::PumpMessages(), 2);
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{late, early}));
}

TEST_F(MessageLoopTest, AProcedureMayKillATimerThatIsDueInTheSamePass) {
  const UINT_PTR killer = Set(100, &KillOther);
  g_toKill = Set(100);
  m_clock.Advance(100);
  EXPECT_EQ(platform::PumpMessages(), 1);
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{killer}));
  EXPECT_EQ(platform::ThreadTimerCount(), 1);
}

TEST_F(MessageLoopTest, TheElapseIsKeptWithinTheSystemsRange) {
  Set(0);
  EXPECT_EQ(platform::MillisecondsToNextTimer(), static_cast<int64_t>(USER_TIMER_MINIMUM));
}

TEST_F(MessageLoopTest, WindowTimersAndTimersWithoutAProcedureCannotBeSet) {
  int window = 0;
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(&window), 1, 100, &Record), 0u);
  EXPECT_EQ(SetTimer(nullptr, 0, 100, nullptr), 0u);
  EXPECT_FALSE(KillTimer(reinterpret_cast<HWND>(&window), 1));
  EXPECT_EQ(platform::ThreadTimerCount(), 0);
}

TEST_F(MessageLoopTest, TheIdleHandlerRunsOnlyWhenAPassDeliveredNothing) {
  int idle = 0;
  platform::SetIdleHandler([&idle] { ++idle; });
  Set(100);
  EXPECT_EQ(platform::PumpMessages(), 0);
  EXPECT_EQ(idle, 1);
  m_clock.Advance(100);
  EXPECT_EQ(platform::PumpMessages(), 1);
  EXPECT_EQ(idle, 1);
}
