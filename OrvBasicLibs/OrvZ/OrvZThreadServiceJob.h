// One job of a thread service (OrvZThreadService): a function with its context and value, run once
// on a worker thread of the service. A job is a shared object, so the service's queue, the worker
// that runs it and whoever inserted it can each hold it through an OrvZObjContainer, and it lives
// until the last of them lets go.
//
// Waiting for a job is taking its run lock and giving it back: the worker takes the run lock when it
// starts the job (MarkStarted) and releases it when the job has ended (MarkEnded). A job whose
// started flag is set while its run lock is free has ended. A service marks a job started in the same
// step in which it takes the job out of its queue, so that a job the service can no longer cancel
// is always one that a waiter can wait for.
//
// A service may also let callers wait from the moment of insertion on (WaitEnd with a time-out):
// it then takes the run lock when it queues the job (MarkQueued), MarkStarted finds it held
// already, and the lock is given back after the run (MarkEnded) or when the job is taken back
// unrun (Unqueue). Whoever took the run lock, only one release follows, so a job that runs again
// (a periodic job that stays queued) and a job taken back after it ran both stay consistent.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <atomic>
#include <cstdint>

class OrvZThreadBase;

class OrvZThreadServiceJob : public OrvZObjContents {
 public:
  // The work of a job: called with the job's context and value on a worker thread; its result is
  // the job's status.
  using JobFunction = int16_t (*)(void* context, int32_t value);

  OrvZThreadServiceJob(JobFunction function, void* context, int32_t value);
  ~OrvZThreadServiceJob() override;
  OrvZThreadServiceJob(const OrvZThreadServiceJob&) = delete;
  OrvZThreadServiceJob& operator=(const OrvZThreadServiceJob&) = delete;

  // Result of WaitEnd for a job that was never queued.
  static constexpr int16_t RESULT_NEVER_QUEUED = static_cast<int16_t>(0xFFFF);
  // Result of WaitEnd when the time-out passed first.
  static constexpr int16_t RESULT_TIMEOUT = -11011;

  // The service queues the job: takes the run lock for the waiters (one try: a lock that is held
  // already is passed over) and sets the queued flag.
  void MarkQueued();
  // The worker starts the job: takes the run lock unless it is held for the waiters already, and
  // sets the started flag.
  void MarkStarted();
  // Runs the job's function; -1 when the job has none.
  int16_t Execute();
  // The worker is done with the job: releases the run lock, which wakes every waiter. Only the
  // first call after the lock was taken releases it.
  void MarkEnded();
  // The service takes the job back unrun: waits for a run in progress to end (the state lock),
  // clears the queued flag, marks the job cancelled and releases the waiters.
  void Unqueue();
  // Waits for the job (`timeoutMs` -1: without limit): RESULT_NEVER_QUEUED for a job that was never
  // queued, RESULT_TIMEOUT when the time-out passed first; then 0 when the job ran (it is still
  // marked queued), -1 when it was taken back unrun.
  int16_t WaitEnd(int32_t timeoutMs);
  bool IsQueued() const { return m_bQueued.load(std::memory_order_acquire); }
  // The service took the job out of its queue before it started; it will never run.
  void MarkCancelled() { m_bCancelled.store(true, std::memory_order_release); }

  bool IsStarted() const { return m_bStarted.load(std::memory_order_acquire); }
  bool IsCancelled() const { return m_bCancelled.load(std::memory_order_acquire); }
  // Started and ended: the started flag is set and the run lock is free (one try, no waiting).
  bool HasEnded();
  // Blocks until a started job has ended: takes the run lock (no time-out) and gives it back. Only
  // meaningful once the job has started; before that it answers at once.
  void WaitEnd();

  JobFunction m_pfnFunction;
  void* m_pContext;
  int32_t m_lValue;
  OrvZString m_name;  // set by whoever made the job, for diagnostics
  OrvZSemaphoreX m_runLock;
  std::atomic<bool> m_bStarted{false};
  std::atomic<bool> m_bCancelled{false};
  // Set while the run lock is held for waiters (by MarkQueued or MarkStarted) and not yet released.
  std::atomic<bool> m_bRunLockHeld{false};
  std::atomic<bool> m_bQueued{false};
  // Held by the worker while the job runs.
  OrvZSemaphoreX m_stateLock{OrvZSemaphoreX::NoSpin};
  // Status of the last run, as the worker stored it.
  std::atomic<int16_t> m_sResult{0};
  // The worker thread running the job, null otherwise.
  std::atomic<OrvZThreadBase*> m_pWorker{nullptr};
};
