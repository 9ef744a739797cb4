#include "OrvBasicLibs/OrvY/OrvYOneShotThread.h"
#include "platform/Threads.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A one-shot thread whose job records the thread it ran on. Its entry can be held before the
// thread's loop begins (so the thread cannot have taken an offered job yet), and its job can be
// held until the test lets it finish.
class RecordingThread : public OrvYOneShotThread {
 public:
  ~RecordingThread() override {
    OpenEntry();
    OpenJob();
    StopThread();
  }

  void OnBeforeRun() override {
    OrvYOneShotThread::OnBeforeRun();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_entryOpen; });
  }

  int16_t DoJob() override {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_threads.push_back(GetCurrentThreadId());
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return m_jobOpen; });
    }
    if (m_throw) throw std::runtime_error("job failed");
    return m_result;
  }

  void OpenEntry() { Set(m_entryOpen); }
  void OpenJob() { Set(m_jobOpen); }
  void CloseJob() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobOpen = false;
  }
  std::vector<DWORD> Threads() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
  }
  size_t JobsEntered() { return Threads().size(); }

  std::atomic<int16_t> m_result{0};
  std::atomic<bool> m_throw{false};

 private:
  void Set(bool& flag) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      flag = true;
    }
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entryOpen = false;      // guarded by m_mutex
  bool m_jobOpen = true;         // guarded by m_mutex
  std::vector<DWORD> m_threads;  // guarded by m_mutex
};

}  // namespace

TEST(OrvYOneShotThreadConcurrencyTest, AJobNotYetPickedUpRunsOnTheOwnerAndTheNextOneOnTheThread) {
  orvtest::Watchdog watchdog(60, "AJobNotYetPickedUpRunsOnTheOwnerAndTheNextOneOnTheThread");
  const DWORD owner = GetCurrentThreadId();
  RecordingThread thread;
  EXPECT_EQ(thread.Execute(), -1);  // not started
  ASSERT_EQ(thread.StartThread(), 0);
  EXPECT_EQ(thread.StartThread(), -1);

  thread.m_result.store(11);
  ASSERT_EQ(thread.Execute(), 0);
  EXPECT_EQ(thread.Execute(), -1);  // one job at a time
  EXPECT_EQ(thread.WaitResult(), 11);
  ASSERT_EQ(thread.Threads().size(), 1u);
  EXPECT_EQ(thread.Threads()[0], owner);

  thread.OpenEntry();
  thread.m_result.store(22);
  ASSERT_EQ(thread.Execute(), 0);
  orvtest::WaitUntil([&] { return thread.JobsEntered() == 2; });
  EXPECT_EQ(thread.WaitResult(), 22);
  EXPECT_NE(thread.Threads()[1], owner);

  // Without an offered job the previous result comes back at once.
  thread.m_result.store(33);
  EXPECT_EQ(thread.WaitResult(), 22);
  EXPECT_EQ(thread.JobsEntered(), 2u);

  // A job that throws gives -1, and the thread goes on.
  thread.m_throw.store(true);
  ASSERT_EQ(thread.Execute(), 0);
  orvtest::WaitUntil([&] { return thread.JobsEntered() == 3; });
  EXPECT_EQ(thread.WaitResult(), -1);
  thread.m_throw.store(false);
  ASSERT_EQ(thread.Execute(), 0);
  orvtest::WaitUntil([&] { return thread.JobsEntered() == 4; });
  EXPECT_EQ(thread.WaitResult(), 33);
  EXPECT_NE(thread.Threads()[3], owner);

  EXPECT_EQ(thread.StopThread(), 0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  EXPECT_EQ(thread.StopThread(), -1);
  EXPECT_EQ(thread.RequestStop(), -1);
  EXPECT_EQ(thread.Execute(), -1);
}

TEST(OrvYOneShotThreadConcurrencyTest, StopThreadDuringAJobLetsItFinishAndEndsTheThread) {
  orvtest::Watchdog watchdog(60, "StopThreadDuringAJobLetsItFinishAndEndsTheThread");
  RecordingThread thread;
  thread.OpenEntry();
  ASSERT_EQ(thread.StartThread(), 0);
  thread.CloseJob();
  thread.m_result.store(5);
  ASSERT_EQ(thread.Execute(), 0);
  orvtest::WaitUntil([&] { return thread.JobsEntered() == 1; });

  std::atomic<int> stopResult{1};
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    stopResult.store(thread.StopThread());
    stopped.store(true);
  });
  EXPECT_FALSE(stopped.load());
  thread.OpenJob();
  stopper.join();
  EXPECT_EQ(stopResult.load(), 0);
  EXPECT_EQ(thread.GetState(), OrvZThreadBase::STATE_FINISHED);
  // The owner still gets the result of the job that ran.
  EXPECT_EQ(thread.WaitResult(), 5);
  EXPECT_EQ(thread.JobsEntered(), 1u);

  // The thread starts again and works as before.
  ASSERT_EQ(thread.StartThread(), 0);
  thread.m_result.store(6);
  ASSERT_EQ(thread.Execute(), 0);
  EXPECT_EQ(thread.WaitResult(), 6);
}
