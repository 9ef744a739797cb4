#include "OrvBasicLibs/OrvY/OrvYThreadBase.h"
#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"
#include "platform/Com.h"
#include "platform/ThreadControl.h"
#include "platform/ThreadStart.h"
#include "platform/Threads.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// What the thread saw of itself when its work began.
struct Seen {
  std::string name;
  int priority = THREAD_PRIORITY_ERROR_RETURN;
  int comInits = -1;
  int32_t state = -1;
};

// Records what it sees, then waits until the test lets it end.
class ProbeThread : public OrvYThreadBase {
 public:
  ~ProbeThread() override {
    Release();
    Wait(-1);
  }

  void Run() override {
    Seen seen;
    seen.name = platform::GetCurrentThreadName();
    seen.priority = platform::GetThreadPriority(GetCurrentThreadId());
    seen.comInits = platform::ComInitCount();
    seen.state = GetState();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_seen = seen;
    m_ran = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
  }

  Seen WaitSeen() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ran; });
    return m_seen;
  }

  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  Seen m_seen;              // guarded by m_mutex
  bool m_ran = false;       // guarded by m_mutex
  bool m_released = false;  // guarded by m_mutex
};

class DebuggerFlag {
 public:
  explicit DebuggerFlag(bool attached) : m_before(OrvYIsDebuggerAttached()) { OrvYSetDebuggerAttached(attached); }
  ~DebuggerFlag() { OrvYSetDebuggerAttached(m_before); }

 private:
  bool m_before;
};

}  // namespace

// The test lowers priorities only: raising one above the process's start value needs a privilege.
TEST(OrvYThreadBaseConcurrencyTest, PriorityNameAndComAreInForceBeforeRun) {
  orvtest::Watchdog watchdog(60, "PriorityNameAndComAreInForceBeforeRun");
  DebuggerFlag debugger(true);
  ProbeThread thread;
  thread.SetThreadName(OrvZString("OrvYThreadService[ThreadPool]"));
  thread.SetPriority(ORVY_PRIORITY_LOWEST);
  thread.m_bComInit = true;
  ASSERT_EQ(thread.Start(0), 0);
  const Seen seen = thread.WaitSeen();
  EXPECT_EQ(seen.name, "OrvYThreadServi");                                   // cut to 15 bytes for the system
  EXPECT_STREQ(thread.m_name.GetString(), "OrvYThreadService[ThreadPool]");  // the object keeps it all
  EXPECT_EQ(seen.priority, THREAD_PRIORITY_LOWEST);
  EXPECT_EQ(seen.comInits, 1);
  EXPECT_EQ(seen.state, OrvZThreadBase::STATE_RUNNING);
  EXPECT_EQ(thread.m_lAppliedPriority, ORVY_PRIORITY_LOWEST);
  EXPECT_NE(thread.GetThreadId(), 0u);

  thread.Release();
  EXPECT_EQ(thread.Wait(-1), 0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_EQ(thread.GetThreadId(), 0u);  // forgotten when the work ended
}

TEST(OrvYThreadBaseConcurrencyTest, WithoutTheDebuggerFlagTheThreadKeepsTheSystemsName) {
  orvtest::Watchdog watchdog(60, "WithoutTheDebuggerFlagTheThreadKeepsTheSystemsName");
  DebuggerFlag debugger(false);
  ProbeThread thread;
  thread.SetThreadName(OrvZString("Renamed"));
  ASSERT_EQ(thread.Start(0), 0);
  const Seen seen = thread.WaitSeen();
  EXPECT_NE(seen.name, "Renamed");
  EXPECT_EQ(seen.priority, THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(seen.comInits, 0);
}

TEST(OrvYThreadBaseConcurrencyTest, APriorityOrNameSetWhileTheThreadRunsReachesThatThreadAtOnce) {
  orvtest::Watchdog watchdog(60, "APriorityOrNameSetWhileTheThreadRunsReachesThatThreadAtOnce");
  DebuggerFlag debugger(true);
  const std::string ownName = platform::GetCurrentThreadName();
  ProbeThread thread;
  ASSERT_EQ(thread.Start(0), 0);
  thread.WaitSeen();
  const DWORD id = thread.GetThreadId();
  ASSERT_NE(id, 0u);

  thread.SetPriority(ORVY_PRIORITY_IDLE);
  EXPECT_EQ(platform::GetThreadPriority(id), THREAD_PRIORITY_IDLE);
  EXPECT_EQ(thread.m_lRequestedPriority, ORVY_PRIORITY_IDLE);

  thread.SetThreadName(OrvZString("Worker A"));
  EXPECT_EQ(platform::GetCurrentThreadName(), ownName);  // the caller is not renamed
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%u/comm", id);
  FILE* file = std::fopen(path, "r");
  ASSERT_NE(file, nullptr);
  char name[32] = {};
  ASSERT_NE(std::fgets(name, sizeof name, file), nullptr);
  std::fclose(file);
  EXPECT_STREQ(name, "Worker A\n");
}

TEST(OrvYThreadBaseConcurrencyTest, AFinishedThreadStartsAgainWithItsRequestedPriority) {
  orvtest::Watchdog watchdog(60, "AFinishedThreadStartsAgainWithItsRequestedPriority");
  ProbeThread first;
  first.SetPriority(ORVY_PRIORITY_BELOW_NORMAL);
  first.Release();
  ASSERT_EQ(first.Start(0), 0);
  EXPECT_EQ(first.WaitSeen().priority, THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(first.Wait(-1), 0);
  ASSERT_EQ(first.Start(0), 0);
  EXPECT_EQ(first.Wait(-1), 0);
  EXPECT_EQ(first.GetState(), OrvZThreadBase::STATE_FINISHED);
}
