#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"

#include <gtest/gtest.h>

namespace {

int16_t Seven(void* context, int32_t value) {
  ++*static_cast<int*>(context);
  return static_cast<int16_t>(value);
}

bool RunLockIsFree(OrvZThreadServiceJob& job) { return job.m_runLock.m_lLockWord.load() == 0; }

}  // namespace

TEST(OrvZThreadServiceJobTest, AJobThatWasNeverQueuedHasNothingToWaitFor) {
  int runs = 0;
  OrvZThreadServiceJob job(&Seven, &runs, 7);
  EXPECT_EQ(job.WaitEnd(-1), OrvZThreadServiceJob::RESULT_NEVER_QUEUED);
  EXPECT_EQ(job.WaitEnd(0), OrvZThreadServiceJob::RESULT_NEVER_QUEUED);
  EXPECT_TRUE(RunLockIsFree(job));
}

// Queued, the run lock is held for the waiters; the worker's start finds it held and takes it no
// second time, and the end releases it once.
TEST(OrvZThreadServiceJobTest, WaitersOfAQueuedJobAreReleasedByItsEndAndLearnItRan) {
  int runs = 0;
  OrvZThreadServiceJob job(&Seven, &runs, 7);
  job.MarkQueued();
  EXPECT_TRUE(job.IsQueued());
  EXPECT_EQ(job.WaitEnd(0), OrvZThreadServiceJob::RESULT_TIMEOUT);
  job.MarkStarted();
  EXPECT_EQ(job.Execute(), 7);
  EXPECT_EQ(runs, 1);
  job.MarkEnded();
  EXPECT_TRUE(RunLockIsFree(job));
  EXPECT_TRUE(job.HasEnded());
  EXPECT_EQ(job.WaitEnd(-1), 0);
  job.MarkEnded();  // a second end releases nothing more
  EXPECT_TRUE(RunLockIsFree(job));
}

TEST(OrvZThreadServiceJobTest, AJobTakenBackUnrunReleasesItsWaitersWithNotRun) {
  int runs = 0;
  OrvZThreadServiceJob job(&Seven, &runs, 7);
  job.MarkQueued();
  job.Unqueue();
  EXPECT_FALSE(job.IsQueued());
  EXPECT_TRUE(job.IsCancelled());
  EXPECT_TRUE(RunLockIsFree(job));
  EXPECT_EQ(job.WaitEnd(-1), -1);
  EXPECT_EQ(runs, 0);
}

// A job queued twice holds the run lock once; one end releases the waiters.
TEST(OrvZThreadServiceJobTest, QueuingAJobAgainPassesOverTheHeldRunLock) {
  int runs = 0;
  OrvZThreadServiceJob job(&Seven, &runs, 7);
  job.MarkQueued();
  job.MarkQueued();
  job.MarkStarted();
  job.MarkEnded();
  EXPECT_TRUE(RunLockIsFree(job));
  EXPECT_EQ(job.WaitEnd(0), 0);
}
