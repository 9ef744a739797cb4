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
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <atomic>
#include <cstdint>

class OrvZThreadServiceJob : public OrvZObjContents {
 public:
  // The work of a job: called with the job's context and value on a worker thread; its result is
  // the job's status.
  using JobFunction = int16_t (*)(void* context, int32_t value);

  OrvZThreadServiceJob(JobFunction function, void* context, int32_t value);
  ~OrvZThreadServiceJob() override;
  OrvZThreadServiceJob(const OrvZThreadServiceJob&) = delete;
  OrvZThreadServiceJob& operator=(const OrvZThreadServiceJob&) = delete;

  // The worker starts the job: takes the run lock and sets the started flag.
  void MarkStarted();
  // Runs the job's function; -1 when the job has none.
  int16_t Execute();
  // The worker is done with the job: releases the run lock, which wakes every waiter.
  void MarkEnded();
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
};
