#include "OrvBasicLibs/OrvZ/OrvZThreadBase.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "platform/Clock.h"
#include "platform/ThreadStart.h"
#include "platform/Threads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestThreadService.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a test thread does and saw. Kept outside the thread object, so that it can be read and
// steered while the object is being destroyed.
struct Probe {
  std::atomic<bool> runGate{true};   // Run returns once this is set
  std::atomic<bool> exitGate{true};  // OnThreadExit returns once this is set
  std::atomic<bool> inRun{false};
  std::atomic<bool> inExit{false};
  std::atomic<bool> runReturned{false};
  std::atomic<int> creates{0};
  std::atomic<int> runs{0};
  std::atomic<uint32_t> stackBytes{0};
  std::mutex mutex;
  std::string events;  // guarded by mutex

  void Record(const char* hook, int32_t state) {
    std::lock_guard<std::mutex> lock(mutex);
    events += hook;
    events += std::to_string(state);
    events += ' ';
  }
  std::string Events() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
};

// A thread on a real OS thread. Unless told otherwise it waits for its procedure in its own
// destructor, as thread classes with state of their own do.
class TestThread : public OrvZThreadBase {
 public:
  explicit TestThread(Probe& probe, bool waitInDestructor = true)
      : m_probe(probe), m_waitInDestructor(waitInDestructor) {}
  ~TestThread() override {
    if (m_waitInDestructor) Wait(-1);
  }

  int16_t Create() override {
    m_probe.creates.fetch_add(1);
    return platform::BeginThread(&OrvZThreadBase::ThreadProc, this) ? 0 : -1;
  }
  void Sleep(uint32_t ms) override { ::Sleep(ms); }
  void SetPriority(int32_t /*level*/) override {}
  void OnStackOffset(uint32_t bytes) override {
    m_probe.stackBytes.store(bytes);
    m_probe.Record("offset", GetState());
  }
  void OnThreadStart() override { m_probe.Record("start", GetState()); }
  void OnBeforeRun() override { m_probe.Record("before", GetState()); }
  void Run() override {
    // While Run waits, the object may be destroyed down to its base part: after the gate only the
    // probe is used, never a member of this class.
    Probe& probe = m_probe;
    probe.Record("run", GetState());
    probe.inRun.store(true);
    orvtest::WaitUntil([&probe] { return probe.runGate.load(); });
    probe.inRun.store(false);
    probe.runs.fetch_add(1);
    probe.runReturned.store(true);
  }
  void OnThreadEnd() override { m_probe.Record("end", GetState()); }
  void OnThreadExit() override {
    m_probe.Record("exit", GetState());
    m_probe.inExit.store(true);
    orvtest::WaitUntil([this] { return m_probe.exitGate.load(); });
    m_probe.inExit.store(false);
  }

 private:
  Probe& m_probe;
  const bool m_waitInDestructor;
};

// Whether a thread sleeps in a take of `lock`. Read under the lock's waiter registration, so what
// the sleeper did before it registered is visible to the caller afterwards.
bool HasSleeper(OrvZSemaphoreX& lock) {
  lock.m_spinWaiters.Lock();
  const bool sleeping = lock.m_lMainWaiters.load() > 0 || lock.m_lOtherWaiters.load() > 0;
  lock.m_spinWaiters.Unlock();
  return sleeping;
}

constexpr const char* kOneRun = "offset1 start1 before2 run2 end3 exit3 ";

}  // namespace

TEST(OrvZThreadBaseConcurrencyTest, WaitOnARunningThreadTimesOutUntilItsWorkHasReturned) {
  orvtest::Watchdog watchdog(60, "WaitOnARunningThreadTimesOutUntilItsWorkHasReturned");
  Probe probe;
  probe.runGate.store(false);
  TestThread thread(probe);
  ASSERT_EQ(thread.Start(0), 0);
  orvtest::WaitUntil([&] { return probe.inRun.load(); });
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_RUNNING);
  EXPECT_EQ(thread.Wait(0), OrvZThreadBase::RESULT_TIMEOUT);
  {
    orvtest::FakeClock clock;
    EXPECT_EQ(thread.Wait(250), OrvZThreadBase::RESULT_TIMEOUT);
    EXPECT_FALSE(clock.Waits().empty());
  }
  probe.runGate.store(true);
  EXPECT_EQ(thread.Wait(-1), 0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(thread.Wait(0), 0);
}

TEST(OrvZThreadBaseConcurrencyTest, StartOnARunningThreadWaitsOnlyWithAPositiveTimeOutAndThenStartsAgain) {
  orvtest::Watchdog watchdog(60, "StartOnARunningThreadWaitsOnlyWithAPositiveTimeOutAndThenStartsAgain");
  Probe probe;
  probe.runGate.store(false);
  TestThread thread(probe);
  ASSERT_EQ(thread.Start(0), 0);
  orvtest::WaitUntil([&] { return probe.inRun.load(); });
  EXPECT_EQ(thread.Start(0), OrvZThreadBase::RESULT_TIMEOUT);
  EXPECT_EQ(thread.Start(-1), OrvZThreadBase::RESULT_TIMEOUT);
  {
    orvtest::FakeClock clock;
    EXPECT_EQ(thread.Start(100), OrvZThreadBase::RESULT_TIMEOUT);
  }
  EXPECT_EQ(probe.creates.load(), 1);

  std::atomic<int> restarted{1};
  std::thread starter([&] { restarted.store(thread.Start(60000)); });
  orvtest::WaitUntil([&] { return HasSleeper(thread.m_runLock); });
  EXPECT_EQ(restarted.load(), 1);  // still waiting
  probe.runGate.store(true);
  starter.join();
  EXPECT_EQ(restarted.load(), 0);
  EXPECT_EQ(thread.Wait(-1), 0);
  EXPECT_EQ(probe.creates.load(), 2);
  EXPECT_EQ(probe.runs.load(), 2);
}

// The procedure has left Run (state "finished") but still holds the run lock in its last steps: a
// start in that moment must not create a second OS thread on the object.
TEST(OrvZThreadBaseConcurrencyTest, StartDuringTheLastStepsOfTheProcedureWaitsForTheRunLock) {
  orvtest::Watchdog watchdog(60, "StartDuringTheLastStepsOfTheProcedureWaitsForTheRunLock");
  Probe probe;
  probe.exitGate.store(false);
  TestThread thread(probe);
  ASSERT_EQ(thread.Start(0), 0);
  orvtest::WaitUntil([&] { return probe.inExit.load(); });
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_EQ(thread.Start(0), OrvZThreadBase::RESULT_TIMEOUT);
  EXPECT_EQ(thread.Start(-1), OrvZThreadBase::RESULT_TIMEOUT);
  {
    orvtest::FakeClock clock;
    EXPECT_EQ(thread.Start(100), OrvZThreadBase::RESULT_TIMEOUT);
  }
  EXPECT_EQ(probe.creates.load(), 1);

  std::atomic<int> restarted{1};
  std::thread starter([&] { restarted.store(thread.Start(60000)); });
  orvtest::WaitUntil([&] { return HasSleeper(thread.m_runLock); });
  EXPECT_EQ(probe.creates.load(), 1);
  probe.exitGate.store(true);
  starter.join();
  EXPECT_EQ(restarted.load(), 0);
  EXPECT_EQ(thread.Wait(-1), 0);
  EXPECT_EQ(probe.creates.load(), 2);
  EXPECT_EQ(probe.Events(), std::string(kOneRun) + kOneRun);
}

TEST(OrvZThreadBaseConcurrencyTest, AFinishedThreadRestartsAndRunsItsHooksInOrderEachTime) {
  orvtest::Watchdog watchdog(60, "AFinishedThreadRestartsAndRunsItsHooksInOrderEachTime");
  Probe probe;
  TestThread thread(probe);
  for (int run = 1; run <= 3; ++run) {
    ASSERT_EQ(thread.Start(0), 0);
    EXPECT_EQ(thread.Wait(-1), 0);
    EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
    EXPECT_EQ(probe.runs.load(), run);
    const uint32_t bytes = probe.stackBytes.load();
    EXPECT_EQ(bytes % 16, 0u);
    EXPECT_GE(bytes, 16u);
    EXPECT_LE(bytes, 0xFFF0u);
  }
  EXPECT_EQ(probe.Events(), std::string(kOneRun) + kOneRun + kOneRun);
}

TEST(OrvZThreadBaseConcurrencyTest, OfManyStartsAtOnceExactlyOneCreatesAThread) {
  orvtest::Watchdog watchdog(60, "OfManyStartsAtOnceExactlyOneCreatesAThread");
  Probe probe;
  probe.runGate.store(false);
  TestThread thread(probe);
  std::atomic<int> started{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> starters;
  for (int i = 0; i < 8; ++i) {
    starters.emplace_back([&] {
      const int16_t result = thread.Start(0);
      if (result == 0) started.fetch_add(1);
      if (result == OrvZThreadBase::RESULT_TIMEOUT) refused.fetch_add(1);
    });
  }
  for (std::thread& starter : starters) starter.join();
  EXPECT_EQ(started.load(), 1);
  EXPECT_EQ(refused.load(), 7);
  EXPECT_EQ(probe.creates.load(), 1);
  probe.runGate.store(true);
  EXPECT_EQ(thread.Wait(-1), 0);
}

// The derived class does not wait here: the base destructor alone must keep the object alive until
// the work has returned.
TEST(OrvZThreadBaseConcurrencyTest, DestroyingARunningThreadBlocksUntilItsWorkHasReturned) {
  orvtest::Watchdog watchdog(60, "DestroyingARunningThreadBlocksUntilItsWorkHasReturned");
  Probe probe;
  probe.runGate.store(false);
  auto* thread = new TestThread(probe, false);
  ASSERT_EQ(thread->Start(0), 0);
  orvtest::WaitUntil([&] { return probe.inRun.load(); });
  std::atomic<bool> deleted{false};
  bool returnedFirst = false;
  std::thread destroyer([&] {
    delete thread;
    returnedFirst = probe.runReturned.load();
    deleted.store(true);
  });
  // The destroyer sleeps on the run lock inside the destructor: the object is still there.
  orvtest::WaitUntil([&] { return HasSleeper(thread->m_runLock); });
  EXPECT_FALSE(deleted.load());
  probe.runGate.store(true);
  destroyer.join();
  EXPECT_TRUE(returnedFirst);
  EXPECT_EQ(probe.runs.load(), 1);
}

TEST(OrvZThreadBaseConcurrencyTest, ThreadsStartedOneAfterTheOtherWorkSevenThousandSevenHundredEightBytesApart) {
  orvtest::Watchdog watchdog(60, "ThreadsStartedOneAfterTheOtherWorkSevenThousandSevenHundredEightBytesApart");
  Probe probe;
  TestThread first(probe);
  TestThread second(probe);
  ASSERT_EQ(first.Start(0), 0);
  ASSERT_EQ(first.Wait(-1), 0);
  const uint16_t firstMark = OrvZThreadBase::GetStackMark();
  ASSERT_EQ(second.Start(0), 0);
  ASSERT_EQ(second.Wait(-1), 0);
  const uint16_t secondMark = OrvZThreadBase::GetStackMark();
  const int32_t distance = static_cast<uint16_t>(firstMark - secondMark);
  EXPECT_GE(distance, 7708 - 15);
  EXPECT_LE(distance, 7708 + 16);
}

TEST(OrvZThreadBaseConcurrencyTest, TheRegisteredThreadIsNoOtherThread) {
  orvtest::Watchdog watchdog(60, "TheRegisteredThreadIsNoOtherThread");
  OrvZThreadBase::SetRegisteredThreadId(GetCurrentThreadId());
  bool elsewhere = true;
  std::thread other([&] { elsewhere = OrvZThreadBase::IsRegisteredThread(); });
  other.join();
  EXPECT_FALSE(elsewhere);
  EXPECT_TRUE(OrvZThreadBase::IsRegisteredThread());
  OrvZThreadBase::SetRegisteredThreadId(0);
}

// --- jobs on the default thread service --------------------------------------------------------

namespace {

struct JobProbe {
  std::atomic<bool> gate{true};
  std::atomic<bool> entered{false};
  std::atomic<int> calls{0};
  std::atomic<int32_t> value{0};
  std::atomic<DWORD> threadId{0};
};

int16_t ProbeJob(void* context, int32_t value) {
  auto* probe = static_cast<JobProbe*>(context);
  probe->value.store(value);
  probe->threadId.store(GetCurrentThreadId());
  probe->entered.store(true);
  orvtest::WaitUntil([probe] { return probe->gate.load(); });
  probe->calls.fetch_add(1);
  return 0;
}

OrvZThreadServiceJob* JobOf(const OrvZThreadService::JobHandle& handle) {
  return static_cast<OrvZThreadServiceJob*>(handle.m_pContents.load());
}

}  // namespace

TEST(OrvZThreadBaseConcurrencyTest, InsJobRunsTheJobWithItsDataOnAWorkerOfTheDefaultService) {
  orvtest::Watchdog watchdog(60, "InsJobRunsTheJobWithItsDataOnAWorkerOfTheDefaultService");
  orvtest::ScopedThreadService service(2);
  JobProbe probe;
  OrvZThreadService::JobHandle job;
  ASSERT_EQ(OrvZThreadService::InsJob(&job, &ProbeJob, &probe, 42, 3, 9, 250), 0);
  ASSERT_NE(JobOf(job), nullptr);
  orvtest::WaitUntil([&] { return JobOf(job)->IsStarted(); });
  JobOf(job)->WaitEnd();
  EXPECT_EQ(probe.calls.load(), 1);
  EXPECT_EQ(probe.value.load(), 42);
  EXPECT_NE(probe.threadId.load(), GetCurrentThreadId());
  EXPECT_EQ(service->LastClass(), 3);
  EXPECT_EQ(service->LastOrder(), 9);
  EXPECT_EQ(service->LastDelay(), 250);
}

TEST(OrvZThreadBaseConcurrencyTest, DelJobTakesBackAQueuedJobButNotOneThatRuns) {
  orvtest::Watchdog watchdog(60, "DelJobTakesBackAQueuedJobButNotOneThatRuns");
  orvtest::ScopedThreadService service(1);
  JobProbe queuedProbe;
  service->Hold(true);
  OrvZThreadService::JobHandle queued;
  ASSERT_EQ(OrvZThreadService::InsJob(&queued, &ProbeJob, &queuedProbe, 1, 0, 0, 0), 0);
  EXPECT_EQ(OrvZThreadService::DelJob(queued), 0);
  EXPECT_TRUE(JobOf(queued)->IsCancelled());
  EXPECT_EQ(OrvZThreadService::DelJob(queued), static_cast<int16_t>(0xFFFF));  // no longer queued
  EXPECT_EQ(service->Queued(), 0);

  JobProbe runningProbe;
  runningProbe.gate.store(false);
  OrvZThreadService::JobHandle running;
  ASSERT_EQ(OrvZThreadService::InsJob(&running, &ProbeJob, &runningProbe, 2, 0, 0, 0), 0);
  service->Hold(false);
  orvtest::WaitUntil([&] { return runningProbe.entered.load(); });
  EXPECT_EQ(OrvZThreadService::DelJob(running), static_cast<int16_t>(0xFFFF));
  EXPECT_FALSE(JobOf(running)->IsCancelled());
  runningProbe.gate.store(true);
  JobOf(running)->WaitEnd();
  EXPECT_EQ(runningProbe.calls.load(), 1);
  EXPECT_EQ(queuedProbe.calls.load(), 0);
  EXPECT_EQ(service->Ran(), 1);
}
