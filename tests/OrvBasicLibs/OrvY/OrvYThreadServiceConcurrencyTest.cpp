#include "OrvBasicLibs/OrvY/OrvYThreadService.h"
#include "OrvBasicLibs/OrvY/OrvYThreadServiceSlots.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"
#include "platform/Com.h"
#include "tests/support/ManualClock.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZSortTestItems.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using JobHandle = OrvZThreadService::JobHandle;

OrvZThreadServiceJob* JobOf(const JobHandle& handle) {
  return static_cast<OrvZThreadServiceJob*>(handle.m_pContents.load());
}

// A pool that plans with a chosen processor count instead of the machine's.
class TestPool : public OrvYThreadService {
 public:
  explicit TestPool(int32_t processors) : m_processors(processors) {}
  ~TestPool() override { Stop(); }

 protected:
  int32_t GetProcessorCount() override { return m_processors; }

 private:
  int32_t m_processors;
};

// Jobs that block until the test opens the gate.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;  // guarded by mutex
  std::atomic<int> entered{0};

  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
};

int16_t BlockAtGate(void* context, int32_t /*value*/) {
  auto* gate = static_cast<Gate*>(context);
  gate->entered.fetch_add(1);
  std::unique_lock<std::mutex> lock(gate->mutex);
  gate->changed.wait(lock, [gate] { return gate->open; });
  return 0;
}

// Records the values of the jobs in the order they ran.
struct Recorder {
  std::mutex mutex;
  std::vector<int32_t> values;  // guarded by mutex

  std::vector<int32_t> Values() {
    std::lock_guard<std::mutex> lock(mutex);
    return values;
  }
};

int16_t Record(void* context, int32_t value) {
  auto* recorder = static_cast<Recorder*>(context);
  std::lock_guard<std::mutex> lock(recorder->mutex);
  recorder->values.push_back(value);
  return static_cast<int16_t>(value);
}

int16_t Nothing(void* /*context*/, int32_t /*value*/) { return 0; }

JobHandle Insert(OrvYThreadService& pool, OrvZThreadService::JobFunction function, void* context, int32_t value,
                 int32_t jobClass, int32_t order = 0, int64_t delay = -1) {
  JobHandle job;
  EXPECT_EQ(pool.InsJobFunc(&job, function, context, value, jobClass, order, delay), 0);
  return job;
}

// Runs one plain job to its end: every worker that scans after it sees the pool as it is now.
void RunOneJob(OrvYThreadService& pool) {
  const JobHandle job = Insert(pool, &Nothing, nullptr, 0, OrvYThreadService::CLASS_GENERAL);
  ASSERT_EQ(JobOf(job)->WaitEnd(-1), 0);
}

// A two-worker pool whose one running limited job waits at a gate: where the tests of queued,
// limited and removed jobs start.
class PoolWithBlockedLimitedJob : public ::testing::Test {
 protected:
  PoolWithBlockedLimitedJob()
      : watchdog(60, ::testing::UnitTest::GetInstance()->current_test_info()->name()), pool(2) {}

  void SetUp() override {
    ASSERT_EQ(pool.Start(0), 0);
    running = Insert(pool, &BlockAtGate, &gate, 0, OrvYThreadService::CLASS_LIMITED);
    orvtest::WaitUntil([&] { return gate.entered.load() == 1; });
  }

  orvtest::Watchdog watchdog;
  orvtest::ManualClock clock;
  TestPool pool;
  Gate gate;
  Recorder recorder;
  JobHandle running;
};

}  // namespace

// With a capacity of 2 the class-0 limit is 1, so jobs run one after the other in the order the
// pool chooses: the smallest order value first, the earliest on a tie.
TEST(OrvYThreadServiceConcurrencyTest, JobsOfOneClassRunBySmallestOrderThenByInsertion) {
  orvtest::Watchdog watchdog(60, "JobsOfOneClassRunBySmallestOrderThenByInsertion");
  orvtest::ManualClock clock;
  TestPool pool(1);
  ASSERT_EQ(pool.Start(1), 0);
  ASSERT_EQ(pool.GetClassLimit(OrvYThreadService::CLASS_GENERAL), 1);
  Gate gate;
  const JobHandle blocker = Insert(pool, &BlockAtGate, &gate, 0, OrvYThreadService::CLASS_GENERAL);
  orvtest::WaitUntil([&] { return gate.entered.load() == 1; });

  Recorder recorder;
  const JobHandle first = Insert(pool, &Record, &recorder, 1, OrvYThreadService::CLASS_GENERAL, 5);
  const JobHandle second = Insert(pool, &Record, &recorder, 2, OrvYThreadService::CLASS_GENERAL, 3);
  const JobHandle third = Insert(pool, &Record, &recorder, 3, OrvYThreadService::CLASS_GENERAL, 3);
  EXPECT_EQ(pool.GetPendingJobCount(), 3);
  gate.Open();

  for (const JobHandle* job : {&blocker, &first, &second, &third}) EXPECT_EQ(JobOf(*job)->WaitEnd(-1), 0);
  EXPECT_EQ(recorder.Values(), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(JobOf(first)->m_sResult.load(), 1);  // the job's status is kept in the job
  EXPECT_EQ(pool.Stop(), 0);
}

TEST_F(PoolWithBlockedLimitedJob, ALimitedJobWaitsForTheRunningOneWhileGeneralJobsBehindItRun) {

  const JobHandle limited = Insert(pool, &Record, &recorder, 3, OrvYThreadService::CLASS_LIMITED);
  const JobHandle general = Insert(pool, &Record, &recorder, 0, OrvYThreadService::CLASS_GENERAL);
  EXPECT_EQ(JobOf(general)->WaitEnd(-1), 0);
  EXPECT_FALSE(JobOf(limited)->IsStarted());
  EXPECT_EQ(JobOf(limited)->WaitEnd(0), OrvZThreadServiceJob::RESULT_TIMEOUT);
  EXPECT_EQ(pool.GetPendingJobCount(), 1);

  // A raised limit lets a second limited job run beside the first.
  ASSERT_EQ(pool.SetClassLimit(OrvYThreadService::CLASS_LIMITED, 2), 0);
  RunOneJob(pool);  // a scan after the change
  EXPECT_EQ(JobOf(limited)->WaitEnd(-1), 0);
  EXPECT_EQ(recorder.Values(), (std::vector<int32_t>{0, 3}));
  gate.Open();
  EXPECT_EQ(JobOf(running)->WaitEnd(-1), 0);
}

namespace {

struct IdleProbe {
  OrvYThreadService* pool = nullptr;
  std::atomic<int> runs{0};
  std::atomic<int> overlaps{0};  // runs that met another running job
};

int16_t IdleJob(void* context, int32_t /*value*/) {
  auto* probe = static_cast<IdleProbe*>(context);
  if (probe->pool->GetRunningJobCount() != 1) probe->overlaps.fetch_add(1);
  probe->runs.fetch_add(1);
  return 0;
}

}  // namespace

TEST(OrvYThreadServiceConcurrencyTest, AnIdleJobRunsAtOnceThenAtMostOncePerDelayAndOnlyWhileNothingElseRuns) {
  orvtest::Watchdog watchdog(60, "AnIdleJobRunsAtOnceThenAtMostOncePerDelayAndOnlyWhileNothingElseRuns");
  orvtest::ManualClock clock;
  TestPool pool(2);
  ASSERT_EQ(pool.Start(0), 0);
  IdleProbe probe;
  probe.pool = &pool;
  const JobHandle idle = Insert(pool, &IdleJob, &probe, 0, OrvYThreadService::CLASS_IDLE, 0, 1000000);
  orvtest::WaitUntil([&] { return probe.runs.load() == 1; });  // never ran: due at once

  // No time passed, then 999 ms: every scan in between passes the idle job over.
  RunOneJob(pool);
  clock.Advance(999);
  RunOneJob(pool);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(pool.GetPendingJobCount(), 1);  // it stays queued
  clock.Advance(1);
  orvtest::WaitUntil([&] { return probe.runs.load() == 2; });

  // Due again, but another job runs: it waits for the pool to be idle.
  Gate gate;
  const JobHandle blocker = Insert(pool, &BlockAtGate, &gate, 0, OrvYThreadService::CLASS_GENERAL);
  orvtest::WaitUntil([&] { return gate.entered.load() == 1; });
  clock.Advance(5000);
  RunOneJob(pool);
  EXPECT_EQ(probe.runs.load(), 2);
  gate.Open();
  EXPECT_EQ(JobOf(blocker)->WaitEnd(-1), 0);
  orvtest::WaitUntil([&] { return probe.runs.load() == 3; });
  EXPECT_EQ(probe.overlaps.load(), 0);

  EXPECT_EQ(pool.RemoveJob(idle), 0);
  EXPECT_EQ(pool.GetPendingJobCount(), 0);
  EXPECT_EQ(pool.RemoveJob(idle), -1);
  EXPECT_EQ(pool.Stop(), 0);
  EXPECT_EQ(probe.runs.load(), 3);
}

namespace {

struct Refusal {
  int32_t jobClass;
  int64_t delay;
};

class InsertionRefusalTest : public ::testing::TestWithParam<Refusal> {};

}  // namespace

// A class outside 0..3 would index past the per-class counters; an idle job needs a delay and
// every other class must have none.
TEST_P(InsertionRefusalTest, TheRunningPoolRefusesTheJobAndLeavesItUnqueued) {
  orvtest::Watchdog watchdog(60, "TheRunningPoolRefusesTheJobAndLeavesItUnqueued");
  orvtest::ManualClock clock;
  TestPool pool(1);
  ASSERT_EQ(pool.Start(0), 0);
  Recorder recorder;
  JobHandle job;
  job.SetContents(new OrvZThreadServiceJob(&Record, &recorder, 7), sizeof(OrvZThreadServiceJob));
  EXPECT_EQ(pool.InsJobObj(job, GetParam().jobClass, 0, GetParam().delay), -1);
  EXPECT_EQ(pool.GetPendingJobCount(), 0);
  EXPECT_FALSE(JobOf(job)->IsQueued());
  EXPECT_EQ(JobOf(job)->WaitEnd(-1), OrvZThreadServiceJob::RESULT_NEVER_QUEUED);
  JobHandle made;
  EXPECT_EQ(pool.InsJobFunc(&made, &Record, &recorder, 7, GetParam().jobClass, 0, GetParam().delay), -1);
  EXPECT_EQ(JobOf(made), nullptr);
  EXPECT_EQ(pool.Stop(), 0);
  EXPECT_TRUE(recorder.Values().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertionRefusalTest,
                         ::testing::Values(Refusal{2, -1}, Refusal{0, 0}, Refusal{1, 1000}, Refusal{3, 0},
                                           Refusal{4, -1}, Refusal{-1, -1}, Refusal{100, -1}, Refusal{4, 1000}));

TEST(OrvYThreadServiceConcurrencyTest, AHundredJobsOnEightProcessorsStartAtMostEightyWorkersAndTheExtraOnesEnd) {
  orvtest::Watchdog watchdog(120, "AHundredJobsOnEightProcessorsStartAtMostEightyWorkersAndTheExtraOnesEnd");
  orvtest::ManualClock clock;
  TestPool pool(8);
  ASSERT_EQ(pool.Start(2 * 8 + 64), 0);
  EXPECT_EQ(pool.GetWorkerCapacity(), 80);
  EXPECT_EQ(pool.GetStartedWorkerCount(), 9);
  EXPECT_EQ(pool.GetClassLimit(OrvYThreadService::CLASS_GENERAL), 79);
  EXPECT_EQ(pool.GetClassLimit(OrvYThreadService::CLASS_PROCESSORS), 8);

  Gate gate;
  std::vector<JobHandle> jobs;
  for (int32_t i = 0; i < 100; ++i) {
    jobs.push_back(Insert(pool, &BlockAtGate, &gate, i, OrvYThreadService::CLASS_GENERAL));
    // Workers are started only for jobs that no worker covers.
    EXPECT_LE(pool.GetStartedWorkerCount(), std::max(9, i + 1));
  }
  EXPECT_EQ(pool.GetStartedWorkerCount(), 80);
  orvtest::WaitUntil([&] { return gate.entered.load() == 79; });
  EXPECT_EQ(pool.GetRunningJobCount(), 79);
  EXPECT_EQ(pool.GetPendingJobCount(), 21);

  gate.Open();
  for (const JobHandle& job : jobs) EXPECT_EQ(JobOf(job)->WaitEnd(-1), 0);
  EXPECT_EQ(gate.entered.load(), 100);
  // Idle again: the workers above processor count + 1 end.
  orvtest::WaitUntil([&] { return pool.GetStartedWorkerCount() == 9; });
  EXPECT_EQ(pool.GetRunningJobCount(), 0);
  // Ended workers are started again on demand.
  RunOneJob(pool);
  EXPECT_EQ(pool.Stop(), 0);
  EXPECT_EQ(pool.GetStartedWorkerCount(), 0);
}

TEST_F(PoolWithBlockedLimitedJob, StopReleasesTheWaitersOfQueuedJobsAsNotRunAndWaitsForARunningJobWithoutSpinning) {
  std::vector<JobHandle> queued;
  for (int32_t i = 1; i <= 4; ++i)
    queued.push_back(Insert(pool, &Record, &recorder, i, OrvYThreadService::CLASS_LIMITED));
  EXPECT_EQ(pool.GetPendingJobCount(), 4);

  std::vector<std::atomic<int>> results(queued.size());
  for (auto& result : results) result.store(1);
  std::vector<std::thread> waiters;
  for (size_t i = 0; i < queued.size(); ++i) {
    waiters.emplace_back([&, i] { results[i].store(JobOf(queued[i])->WaitEnd(-1)); });
  }
  std::atomic<int> stopResult{1};
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    stopResult.store(pool.Stop());
    stopped.store(true);
  });

  // The queued jobs are taken back at once; their waiters learn "not run".
  for (auto& waiter : waiters) waiter.join();
  for (const auto& result : results) EXPECT_EQ(result.load(), -1);
  // The worker finishing its job is waited for in short sleeps, not by spinning.
  orvtest::WaitUntil([&] { return clock.Sleeps().size() >= 3; });
  EXPECT_FALSE(stopped.load());
  for (DWORD ms : clock.Sleeps()) EXPECT_GE(ms, 1u);
  EXPECT_EQ(pool.InsJobFunc(nullptr, &Record, &recorder, 9, OrvYThreadService::CLASS_GENERAL, 0, -1), -1);

  gate.Open();
  stopper.join();
  EXPECT_EQ(stopResult.load(), 0);
  EXPECT_EQ(JobOf(running)->WaitEnd(-1), 0);
  EXPECT_TRUE(recorder.Values().empty());
  EXPECT_EQ(pool.Stop(), -1);
  // A stopped pool starts again.
  ASSERT_EQ(pool.Start(0), 0);
  RunOneJob(pool);
}

TEST_F(PoolWithBlockedLimitedJob, RemoveJobTakesBackAQueuedJobButNotOneThatRuns) {
  const JobHandle queued = Insert(pool, &Record, &recorder, 1, OrvYThreadService::CLASS_LIMITED);
  EXPECT_EQ(pool.RemoveJob(running), -1);
  EXPECT_EQ(pool.RemoveJob(queued), 0);
  EXPECT_EQ(JobOf(queued)->WaitEnd(-1), -1);
  EXPECT_EQ(pool.CancelJob(queued), OrvZThreadService::RESULT_REFUSED);
  gate.Open();
  EXPECT_EQ(JobOf(running)->WaitEnd(-1), 0);
  EXPECT_TRUE(recorder.Values().empty());
}

// The library's merge sort hands its pieces to whatever pool fills the default slot: here the
// system's own pool, as the image-buffer host installs it.
TEST(OrvYThreadServiceConcurrencyTest, TheLibraryMergeSortRunsOnTheDefaultPool) {
  orvtest::Watchdog watchdog(300, "TheLibraryMergeSortRunsOnTheDefaultPool");
  ASSERT_EQ(OrvYBeginDefaultThreadService(), 0);
  EXPECT_EQ(OrvYBeginDefaultThreadService(), -1);
  ASSERT_NE(OrvZThreadService::DefaultService().m_pContents.load(), nullptr);

  const std::vector<orvz_sort_test::Item> items = orvz_sort_test::RandomItems(5000, 100, 77u);
  orvz_sort_test::ItemList list;
  orvz_sort_test::Fill(list, items);
  list.m_pfnCompare = &orvz_sort_test::ByKey;
  EXPECT_EQ(list.MergeSort(1, 6, nullptr), 0);
  list.m_pfnCompare = nullptr;
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items));

  // The library's own insertion reaches the pool as well.
  Recorder recorder;
  JobHandle job;
  ASSERT_EQ(OrvZThreadService::InsJob(&job, &Record, &recorder, 5, OrvYThreadService::CLASS_GENERAL, 0, -1), 0);
  EXPECT_EQ(JobOf(job)->WaitEnd(-1), 0);
  EXPECT_EQ(recorder.Values(), (std::vector<int32_t>{5}));

  EXPECT_EQ(OrvYEndDefaultThreadService(), 0);
  EXPECT_EQ(OrvZThreadService::DefaultService().m_pContents.load(), nullptr);
  EXPECT_EQ(OrvYEndDefaultThreadService(), -1);
}

namespace {

int16_t ComInitCountOfWorker(void* context, int32_t /*value*/) {
  static_cast<std::atomic<int>*>(context)->store(platform::ComInitCount());
  return 0;
}

}  // namespace

TEST(OrvYThreadServiceConcurrencyTest, TheShellPoolFillsTheShellSlotAndItsWorkersRunWithCom) {
  orvtest::Watchdog watchdog(60, "TheShellPoolFillsTheShellSlotAndItsWorkersRunWithCom");
  ASSERT_EQ(OrvYBeginShellThreadService(), 0);
  EXPECT_EQ(OrvYBeginShellThreadService(), -1);
  auto* pool = static_cast<OrvYThreadService*>(OrvZThreadService::ShellService().m_pContents.load());
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->m_name.GetString(), "ThreadService w/Shell[ThreadPool]");
  std::atomic<int> comInits{-1};
  const JobHandle job = Insert(*pool, &ComInitCountOfWorker, &comInits, 0, OrvYThreadService::CLASS_GENERAL);
  EXPECT_EQ(JobOf(job)->WaitEnd(-1), 0);
  EXPECT_EQ(comInits.load(), 1);
  EXPECT_EQ(OrvYEndShellThreadService(), 0);
  EXPECT_EQ(OrvZThreadService::ShellService().m_pContents.load(), nullptr);
  EXPECT_EQ(OrvYEndShellThreadService(), -1);
}
