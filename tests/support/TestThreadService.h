// A small thread pool for tests, behind the library's thread-service interface: a fixed number of
// std::threads take jobs from one queue in insertion order. It keeps the service's promises (a job
// is marked started as it leaves the queue; stopping cancels what is still queued) and adds what
// tests need to steer it: holding the queue so that jobs stay cancellable, refusing insertions after
// a number of jobs, and counters.
//
// A service with 0 workers refuses every job (0xFFFF), as a pool without worker threads does.
// ScopedThreadService puts a new pool into one of the process-wide slots and empties the slot again.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace orvtest {

class TestThreadService : public OrvZThreadService {
 public:
  explicit TestThreadService(int workers);
  // Stops the pool (see Stop).
  ~TestThreadService() override;

  int16_t InsertJob(JobHandle* job, JobFunction function, void* context, int32_t value, int32_t jobClass, int32_t order,
                    int64_t delay) override;
  int16_t CancelJob(JobHandle job) override;

  // While held, workers take no job from the queue (queued jobs stay cancellable).
  void Hold(bool hold);
  // Refuses every insertion after `accepted` more jobs (-1: accepts again).
  void RefuseAfter(int accepted);
  // Cancels the jobs still queued, lets the running ones end and joins the workers. Later insertions
  // are refused.
  void Stop();

  int Inserted() const { return m_inserted.load(); }
  int Refused() const { return m_refused.load(); }
  int Cancelled() const { return m_cancelled.load(); }
  int Ran() const { return m_ran.load(); }
  int Queued();
  // The highest number of jobs that ran at the same time.
  int MostRunning() const { return m_mostRunning.load(); }
  // The values of the last insertion: value, class, order, delay.
  int32_t LastValue() const { return m_lastValue.load(); }
  int32_t LastClass() const { return m_lastClass.load(); }
  int32_t LastOrder() const { return m_lastOrder.load(); }
  int64_t LastDelay() const { return m_lastDelay.load(); }

 private:
  void WorkerLoop();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<JobHandle> m_queue;  // guarded by m_mutex
  bool m_stopping = false;        // guarded by m_mutex
  bool m_held = false;            // guarded by m_mutex
  int m_acceptLeft = -1;          // guarded by m_mutex; -1: no limit
  std::vector<std::thread> m_workers;
  std::atomic<int> m_inserted{0};
  std::atomic<int> m_refused{0};
  std::atomic<int> m_cancelled{0};
  std::atomic<int> m_ran{0};
  std::atomic<int> m_running{0};
  std::atomic<int> m_mostRunning{0};
  std::atomic<int32_t> m_lastValue{0};
  std::atomic<int32_t> m_lastClass{0};
  std::atomic<int32_t> m_lastOrder{0};
  std::atomic<int64_t> m_lastDelay{0};
};

// Puts a new TestThreadService into the default slot (or the shell-capable slot) for the life of
// the object, and empties the slot afterwards (which stops the pool when nothing else holds it).
class ScopedThreadService {
 public:
  enum class Slot { DEFAULT, SHELL };
  explicit ScopedThreadService(int workers, Slot slot = Slot::DEFAULT);
  ~ScopedThreadService();
  ScopedThreadService(const ScopedThreadService&) = delete;
  ScopedThreadService& operator=(const ScopedThreadService&) = delete;

  TestThreadService& operator*() const { return *m_service; }
  TestThreadService* operator->() const { return m_service; }

 private:
  OrvZThreadService::ServiceHandle& m_slot;
  TestThreadService* m_service;
};

}  // namespace orvtest
