#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadBase.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "platform/Threads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestThreadService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A thread class whose Create never starts an OS thread: it answers a chosen result. Enough for
// everything of Start and Wait that happens before a thread exists.
class NoOsThread : public OrvZThreadBase {
 public:
  explicit NoOsThread(int16_t createResult) : m_createResult(createResult) {}
  int16_t Create() override {
    ++m_creates;
    return m_createResult;
  }
  void Sleep(uint32_t /*ms*/) override {}
  void Run() override {}
  void SetPriority(int32_t /*level*/) override {}

  int16_t m_createResult;
  int m_creates = 0;
};

bool RunLockIsFree(OrvZThreadBase& thread) { return thread.m_runLock.m_lLockWord.load() == 0; }

int16_t NoJob(void* /*context*/, int32_t /*value*/) { return 0; }

}  // namespace

TEST(OrvZThreadBaseTest, ANewThreadIsNotRunningAndWaitsAnswerAtOnce) {
  orvtest::FakeClock clock;
  NoOsThread thread(0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_NOT_STARTED);
  EXPECT_STREQ(thread.m_name.GetString(), "");
  EXPECT_EQ(thread.Wait(0), 0);
  EXPECT_EQ(thread.Wait(500), 0);
  EXPECT_EQ(thread.Wait(-1), 0);
  EXPECT_TRUE(clock.Waits().empty());
  EXPECT_TRUE(RunLockIsFree(thread));
}

class CreateFailureTest : public ::testing::TestWithParam<int16_t> {};

TEST_P(CreateFailureTest, AFailedCreateIsAnsweredAndLeavesStateAndRunLockAsTheyWere) {
  NoOsThread thread(GetParam());
  EXPECT_EQ(thread.Start(0), GetParam());
  EXPECT_EQ(thread.m_creates, 1);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_NOT_STARTED);
  EXPECT_TRUE(RunLockIsFree(thread));
  // A finished thread stays finished.
  thread.m_lState.store(OrvZThreadBase::STATE_FINISHED);
  EXPECT_EQ(thread.Start(1000), GetParam());
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_TRUE(RunLockIsFree(thread));
}

INSTANTIATE_TEST_SUITE_P(Results, CreateFailureTest, ::testing::Values(int16_t{-1}, int16_t{1}, int16_t{-11011}));

// The run lock is still held by a thread whose procedure is in its last steps (state already
// "finished"): a start must not create a second OS thread on the object.
TEST(OrvZThreadBaseTest, StartCreatesNothingWhileTheRunLockIsHeld) {
  orvtest::FakeClock clock;
  NoOsThread thread(0);
  thread.m_lState.store(OrvZThreadBase::STATE_FINISHED);
  ASSERT_TRUE(thread.m_runLock.TryLock(0, nullptr));
  EXPECT_EQ(thread.Start(0), OrvZThreadBase::RESULT_TIMEOUT);
  EXPECT_EQ(thread.Start(-1), OrvZThreadBase::RESULT_TIMEOUT);
  EXPECT_EQ(thread.Start(200), OrvZThreadBase::RESULT_TIMEOUT);  // waited on the fake clock
  EXPECT_EQ(thread.m_creates, 0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_FALSE(clock.Waits().empty());

  thread.m_runLock.Unlock();
  thread.m_createResult = -1;  // nothing really starts: the lock must come back
  EXPECT_EQ(thread.Start(0), -1);
  EXPECT_EQ(thread.m_creates, 1);
}

TEST(OrvZThreadBaseTest, StartOnAStartedThreadWithoutTimeOutAnswersAtOnce) {
  orvtest::FakeClock clock;
  NoOsThread thread(0);
  for (int32_t state : {OrvZThreadBase::STATE_STARTED, OrvZThreadBase::STATE_RUNNING}) {
    thread.m_lState.store(state);
    ASSERT_TRUE(thread.m_runLock.TryLock(0, nullptr));
    EXPECT_EQ(thread.Start(0), OrvZThreadBase::RESULT_TIMEOUT);
    EXPECT_EQ(thread.Start(-1), OrvZThreadBase::RESULT_TIMEOUT);
    EXPECT_EQ(thread.Wait(0), OrvZThreadBase::RESULT_TIMEOUT);
    thread.m_runLock.Unlock();
  }
  EXPECT_TRUE(clock.Waits().empty());
  EXPECT_EQ(thread.m_creates, 0);
}

TEST(OrvZThreadBaseTest, SetThreadNameKeepsTheWholeName) {
  NoOsThread thread(0);
  thread.SetThreadName(OrvZString("OrvZSort:ThreadProcess4Sort() worker 12"));
  EXPECT_STREQ(thread.m_name.GetString(), "OrvZSort:ThreadProcess4Sort() worker 12");
}

TEST(OrvZThreadBaseTest, OnlyTheRegisteredThreadIsRegistered) {
  OrvZThreadBase::SetRegisteredThreadId(0);
  EXPECT_FALSE(OrvZThreadBase::IsRegisteredThread());
  OrvZThreadBase::SetRegisteredThreadId(GetCurrentThreadId() + 1);
  EXPECT_FALSE(OrvZThreadBase::IsRegisteredThread());
  OrvZThreadBase::SetRegisteredThreadId(GetCurrentThreadId());
  EXPECT_TRUE(OrvZThreadBase::IsRegisteredThread());
  OrvZThreadBase::SetRegisteredThreadId(0);
}

// --- stack stagger ------------------------------------------------------------------------------

struct StaggerCase {
  uint32_t aboveTarget;  // the new thread's stack position above (previous mark - 7708), low 16 bits
  uint32_t expectedBytes;
};

class StaggerStackTest : public ::testing::TestWithParam<StaggerCase> {};

TEST_P(StaggerStackTest, SetsAsideTheDistanceToTheTargetInWholeSixteens) {
  OrvZThreadBase::StaggerStack(0x7f0012345678ull);  // some earlier thread
  const uint32_t mark = OrvZThreadBase::GetStackMark();
  const uint32_t target = (mark - OrvZThreadBase::STACK_STAGGER) & 0xFFFF;
  // High bits of the position do not matter, only its place within 64 KiB.
  const uintptr_t here = 0x7f00abcd0000ull + ((target + GetParam().aboveTarget) & 0xFFFF);
  const uint32_t bytes = OrvZThreadBase::StaggerStack(here);
  EXPECT_EQ(bytes, GetParam().expectedBytes);
  EXPECT_EQ(OrvZThreadBase::GetStackMark(), static_cast<uint16_t>((here - bytes) & 0xFFFF));
}

INSTANTIATE_TEST_SUITE_P(Offsets, StaggerStackTest,
                         ::testing::Values(StaggerCase{0, 16},  // would be 0
                                           StaggerCase{5, 16}, StaggerCase{15, 16}, StaggerCase{16, 16},
                                           StaggerCase{31, 16}, StaggerCase{32, 32}, StaggerCase{0x1003, 0x1000},
                                           StaggerCase{0xFFFF, 0xFFF0}, StaggerCase{0x10000, 16}));

TEST(OrvZThreadBaseTest, ThreadsStartingAtOneHeightWorkSevenThousandSevenHundredEightBytesApart) {
  const uintptr_t here = 0x7ffd12345678ull;
  OrvZThreadBase::StaggerStack(here);
  uint16_t previous = OrvZThreadBase::GetStackMark();
  for (int k = 0; k < 40; ++k) {
    const uint32_t bytes = OrvZThreadBase::StaggerStack(here);
    EXPECT_EQ(bytes % 16, 0u);
    EXPECT_GE(bytes, 16u);
    EXPECT_LE(bytes, 0xFFF0u);
    const uint16_t working = static_cast<uint16_t>((here - bytes) & 0xFFFF);
    EXPECT_EQ(OrvZThreadBase::GetStackMark(), working);
    const int32_t distance = static_cast<uint16_t>(previous - working);
    EXPECT_GE(distance, 7708 - 15) << k;
    EXPECT_LE(distance, 7708 + 16) << k;
    previous = working;
  }
}

// --- the default thread service ----------------------------------------------------------------

TEST(OrvZThreadBaseTest, WithoutADefaultServiceJobsAreNeitherInsertedNorRemoved) {
  ASSERT_EQ(OrvZThreadService::DefaultService().m_pContents.load(), nullptr);
  OrvZThreadService::JobHandle job;
  EXPECT_EQ(OrvZThreadService::InsJob(&job, &NoJob, nullptr, 1, 2, 3, 4), -1);
  EXPECT_EQ(job.m_pContents.load(), nullptr);
  OrvZThreadService::JobHandle someJob;
  someJob.SetContents(new OrvZThreadServiceJob(&NoJob, nullptr, 0), sizeof(OrvZThreadServiceJob));
  EXPECT_EQ(OrvZThreadService::DelJob(someJob), static_cast<int16_t>(0xFFFF));
  EXPECT_EQ(someJob.m_pContents.load()->GetRefCount(), 1);  // the copy handed on was released
}

TEST(OrvZThreadBaseTest, AServiceWithoutWorkersRefusesAndTheRefusalIsPassedBack) {
  orvtest::ScopedThreadService service(0);
  OrvZThreadService::JobHandle job;
  EXPECT_EQ(OrvZThreadService::InsJob(&job, &NoJob, nullptr, 1, 2, 3, 4), static_cast<int16_t>(0xFFFF));
  EXPECT_EQ(job.m_pContents.load(), nullptr);
  EXPECT_EQ(service->Refused(), 1);
}

TEST(OrvZThreadBaseTest, InsJobWithJobDataReportsAFailedCheckAndStillInsertsTheJob) {
  orvtest::ScopedThreadService service(0);
  OrvZStringEx2 before;
  OrvZDebug::GetAssertLog(before, "\n");
  int data = 0;
  OrvZThreadService::JobHandle job;
  OrvZThreadService::InsJob(&job, &NoJob, nullptr, 0, 0, 0, 0);
  OrvZStringEx2 quiet;
  OrvZDebug::GetAssertLog(quiet, "\n");
  EXPECT_STREQ(quiet.GetString(), before.GetString());  // no job data: nothing reported

  OrvZThreadService::InsJob(&job, &NoJob, &data, 5, 6, 7, -1);
  OrvZStringEx2 after;
  OrvZDebug::GetAssertLog(after, "\n");
  const std::string log = after.GetString();
  EXPECT_NE(log.find("OrvBasicLibs/OrvZ/OrvZThreadService("), std::string::npos) << log;
  EXPECT_NE(log.find("OrvZThreadService::InsJob() : この関数の使用は推薦されません。代わりに InsJobT() "
                     "を使用してください。(2012/02/05)"),
            std::string::npos)
      << log;
  // Inserted all the same, with every value passed through (this pool has no workers to take it).
  EXPECT_EQ(service->Refused(), 2);
  EXPECT_EQ(service->LastValue(), 5);
  EXPECT_EQ(service->LastClass(), 6);
  EXPECT_EQ(service->LastOrder(), 7);
  EXPECT_EQ(service->LastDelay(), -1);
}
