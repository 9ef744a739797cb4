#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"
#include "platform/MultimediaTimer.h"
#include "platform/ThreadControl.h"
#include "platform/ThreadStart.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PriorityCase {
  int32_t type;
  int windowsPriority;
};

class PriorityTableTest : public ::testing::TestWithParam<PriorityCase> {};

struct SetPriorityCase {
  int32_t type;
  int32_t result;
};

class SetCurrentThreadPriorityTest : public ::testing::TestWithParam<SetPriorityCase> {};

// Restores the calling thread's name and the debugger flag.
class ThreadNameGuard {
 public:
  ThreadNameGuard() : m_name(platform::GetCurrentThreadName()), m_debugger(OrvYIsDebuggerAttached()) {}
  ~ThreadNameGuard() {
    platform::SetCurrentThreadName(m_name.c_str());
    OrvYSetDebuggerAttached(m_debugger);
  }

 private:
  std::string m_name;
  bool m_debugger;
};

}  // namespace

TEST_P(PriorityTableTest, APriorityTypeMapsToItsWindowsPriority) {
  EXPECT_EQ(OrvYGetWindowsThreadPriority(GetParam().type), GetParam().windowsPriority);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PriorityTableTest,
    ::testing::Values(PriorityCase{10, THREAD_PRIORITY_IDLE}, PriorityCase{11, THREAD_PRIORITY_LOWEST},
                      PriorityCase{12, THREAD_PRIORITY_BELOW_NORMAL}, PriorityCase{13, THREAD_PRIORITY_NORMAL},
                      PriorityCase{14, THREAD_PRIORITY_ABOVE_NORMAL}, PriorityCase{15, THREAD_PRIORITY_HIGHEST},
                      PriorityCase{16, THREAD_PRIORITY_TIME_CRITICAL}, PriorityCase{0, THREAD_PRIORITY_NORMAL},
                      PriorityCase{9, THREAD_PRIORITY_NORMAL}, PriorityCase{17, THREAD_PRIORITY_NORMAL},
                      PriorityCase{-1, THREAD_PRIORITY_NORMAL}));

TEST(OrvYThreadUtilTest, TheWindowsPrioritiesAreTheSystemValues) {
  EXPECT_EQ(THREAD_PRIORITY_IDLE, -15);
  EXPECT_EQ(THREAD_PRIORITY_LOWEST, -2);
  EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, -1);
  EXPECT_EQ(THREAD_PRIORITY_NORMAL, 0);
  EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, 1);
  EXPECT_EQ(THREAD_PRIORITY_HIGHEST, 2);
  EXPECT_EQ(THREAD_PRIORITY_TIME_CRITICAL, 15);
}

// Only normal priority is set on the test's own thread: lower ones would be inherited by every
// thread it starts later.
TEST_P(SetCurrentThreadPriorityTest, TypeZeroChangesNothingAndTypesOutsideTheTableAreRefused) {
  EXPECT_EQ(OrvYSetCurrentThreadPriority(GetParam().type), GetParam().result);
  EXPECT_EQ(platform::GetThreadPriority(GetCurrentThreadId()), THREAD_PRIORITY_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetCurrentThreadPriorityTest,
                         ::testing::Values(SetPriorityCase{13, 0}, SetPriorityCase{0, 1}, SetPriorityCase{9, -1},
                                           SetPriorityCase{17, -1}, SetPriorityCase{-13, -1}));

TEST(OrvYThreadUtilTest, TheTimerPeriodIsBegunOnceAndEndedOnce) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  const int before = platform::TimerPeriodRequests(caps.wPeriodMin);
  EXPECT_EQ(OrvYEndTimerPeriod(), -1);  // none recorded
  EXPECT_EQ(OrvYBeginTimerPeriod(), 0);
  EXPECT_EQ(platform::TimerPeriodRequests(caps.wPeriodMin), before + 1);
  EXPECT_EQ(OrvYBeginTimerPeriod(), -1);  // the first period stays in force, not begun twice
  EXPECT_EQ(platform::TimerPeriodRequests(caps.wPeriodMin), before + 1);
  EXPECT_EQ(OrvYEndTimerPeriod(), 0);
  EXPECT_EQ(platform::TimerPeriodRequests(caps.wPeriodMin), before);
  EXPECT_EQ(OrvYEndTimerPeriod(), -1);
  EXPECT_EQ(platform::TimerPeriodRequests(caps.wPeriodMin), before);
}

TEST(OrvYThreadUtilTest, TheProcessorCountIsPositiveAndPublishedOnceAsked) {
  const int32_t count = OrvYGetProcessorCount();
  EXPECT_GT(count, 0);
  EXPECT_EQ(OrvYGetKnownProcessorCount(), count);
  EXPECT_EQ(OrvYGetProcessorCount(), count);
}

TEST(OrvYThreadUtilTest, LinuxHasNoIdealProcessorToReadOrSet) {
  EXPECT_EQ(OrvYGetIdealProcessor(), -1);
  EXPECT_EQ(OrvYSetIdealProcessor(0), -1);
}

TEST(OrvYThreadUtilTest, ThreadsAreNamedOnlyWhileTheDebuggerFlagIsSet) {
  ThreadNameGuard guard;
  ASSERT_TRUE(platform::SetCurrentThreadName("before"));
  OrvYSetDebuggerAttached(false);
  OrvYNameCurrentThread("ThreadService [Sleeping]");
  EXPECT_EQ(platform::GetCurrentThreadName(), "before");
  OrvYSetDebuggerAttached(true);
  OrvYNameCurrentThread("ThreadService [Sleeping]");
  // The system keeps 15 bytes.
  EXPECT_EQ(platform::GetCurrentThreadName(), "ThreadService [");
}
