#include "OrvBasicLibs/OrvY/OrvYThreadService.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

namespace {

using JobHandle = OrvZThreadService::JobHandle;

int16_t Nothing(void* /*context*/, int32_t /*value*/) { return 0; }

JobHandle MakeJob() {
  JobHandle job;
  job.SetContents(new OrvZThreadServiceJob(&Nothing, nullptr, 0), sizeof(OrvZThreadServiceJob));
  return job;
}

struct LimitCase {
  int32_t jobClass;
  int32_t limit;
  int16_t result;
};

class SetClassLimitTest : public ::testing::TestWithParam<LimitCase> {};

}  // namespace

TEST(OrvYThreadServiceTest, APoolThatIsNotStartedRefusesEverythingAndQueuesNothing) {
  OrvYThreadService pool;
  const JobHandle job = MakeJob();
  EXPECT_EQ(pool.InsJobObj(job, OrvYThreadService::CLASS_GENERAL, 0, -1), -1);
  JobHandle made;
  EXPECT_EQ(pool.InsJobFunc(&made, &Nothing, nullptr, 0, OrvYThreadService::CLASS_GENERAL, 0, -1), -1);
  EXPECT_EQ(made.m_pContents.load(), nullptr);
  EXPECT_EQ(pool.InsertJob(&made, &Nothing, nullptr, 0, 0, 0, -1), OrvZThreadService::RESULT_REFUSED);
  EXPECT_EQ(pool.RemoveJob(job), -1);
  EXPECT_EQ(pool.Stop(), -1);
  pool.RemoveAllJobs();
  EXPECT_EQ(pool.GetPendingJobCount(), 0);
  EXPECT_EQ(pool.GetRunningJobCount(), 0);
  EXPECT_EQ(pool.GetStartedWorkerCount(), 0);
  EXPECT_EQ(static_cast<OrvZThreadServiceJob*>(job.m_pContents.load())->WaitEnd(0),
            OrvZThreadServiceJob::RESULT_NEVER_QUEUED);
  // A new pool lets one job of each class run at a time until it is started.
  for (int32_t jobClass = 0; jobClass < OrvYThreadService::CLASS_COUNT; ++jobClass) {
    EXPECT_EQ(pool.GetClassLimit(jobClass), 1);
  }
  EXPECT_EQ(pool.GetClassLimit(4), -1);
}

TEST(OrvYThreadServiceTest, AnEmptyJobOrNoFunctionIsRefused) {
  OrvYThreadService pool;
  EXPECT_EQ(pool.InsJobObj(JobHandle(), OrvYThreadService::CLASS_GENERAL, 0, -1), -1);
  EXPECT_EQ(pool.RemoveJob(JobHandle()), -1);
  EXPECT_EQ(pool.InsJobFunc(nullptr, nullptr, nullptr, 0, OrvYThreadService::CLASS_GENERAL, 0, -1), -1);
}

// No worker array, no pool: nothing was started, and a later Start may still succeed.
TEST(OrvYThreadServiceTest, WithoutMemoryForTheWorkersStartFailsAndStartsNothing) {
  OrvYThreadService pool;
  {
    orvtest::FailingAllocator allocator(1);
    EXPECT_EQ(pool.Start(4), -1);
    EXPECT_EQ(allocator.Refused(), 1);
  }
  EXPECT_EQ(pool.GetStartedWorkerCount(), 0);
  EXPECT_EQ(pool.GetWorkerCapacity(), 0);
  EXPECT_EQ(pool.Stop(), -1);
}

TEST_P(SetClassLimitTest, OnlyClassesOneToThreeTakeALimitAboveZero) {
  OrvYThreadService pool;
  const LimitCase& c = GetParam();
  const int32_t before = pool.GetClassLimit(c.jobClass);
  EXPECT_EQ(pool.SetClassLimit(c.jobClass, c.limit), c.result);
  EXPECT_EQ(pool.GetClassLimit(c.jobClass), c.result == 0 ? c.limit : before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetClassLimitTest,
                         ::testing::Values(LimitCase{0, 5, -1}, LimitCase{3, 0, -1}, LimitCase{1, -2, -1},
                                           LimitCase{4, 2, -1}, LimitCase{-1, 2, -1}, LimitCase{1, 4, 0},
                                           LimitCase{2, 3, 0}, LimitCase{3, 2, 0}));
