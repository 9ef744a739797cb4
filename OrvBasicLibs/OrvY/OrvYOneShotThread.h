// A worker thread kept alive between jobs that runs one job at a time for its owner: the owner
// starts it once, then for each job calls Execute (offer the job) and later WaitResult (take the
// result). The job is the derived class's DoJob. When the thread has not picked the job up by the
// time the owner asks for the result, the owner runs the job itself, so waiting never costs more
// than doing the work; image stages use this to split lines between the calling thread and one
// partner thread.
//
// The job is handed over through two gates (library locks, released across threads): the owner
// holds the start gate while no job is offered and releases it to offer one; the thread takes it to
// run the job and keeps it, so that it blocks in its next pass until the next offer. The owner
// holds the done gate while a job runs; the thread releases it when the job is done. One owner
// thread drives a one-shot thread.
//
// A derived class stops the thread in its own destructor (StopThread): the thread calls DoJob.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYThreadBase.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvYOneShotThread : public OrvYThreadBase {
 public:
  OrvYOneShotThread();
  // Stops the thread when it runs (as StopThread).
  ~OrvYOneShotThread() override;

  // Starts the thread: the result of OrvZThreadBase::Start, or -1 when it is started or running.
  int16_t StartThread();
  // Offers the job: 0, or -1 when the thread is not started or running or a job is offered already.
  int16_t Execute();
  // The result of the offered job, after running it here when the thread has not picked it up;
  // without an offered job, the previous result at once.
  int16_t WaitResult();
  // Ends the thread and waits for it: 0, or -1 when it is not started or running. A job that runs
  // is finished first.
  int16_t StopThread();
  // Asks the thread to end without waiting: 0, or -1 when it is not started or running.
  int16_t RequestStop();

  // The job; an exception leaving it gives -1.
  virtual int16_t DoJob() = 0;

  void Run() override;

  std::atomic<bool> m_bBusy{false};
  // The thread moves to this processor before each job when it is 0 or more.
  std::atomic<int32_t> m_lRequestedIdealProcessor{-1};
  int32_t m_lCurrentIdealProcessor = -1;  // used by the thread only
  OrvZSemaphoreX m_startGate{OrvZSemaphoreX::NoSpin};
  OrvZSemaphoreX m_doneGate{OrvZSemaphoreX::NoSpin};
  std::atomic<int16_t> m_sResult{0};
  std::atomic<bool> m_bStop{false};

 private:
  bool IsStartedOrRunning() const;
  int16_t RunDoJob();
};
