// The thread pool behind the library's thread-service interface (OrvZThreadService). Code of every
// layer hands it jobs (OrvZThreadServiceJob): blocks of image lines, codec and filter parts, file
// reads, and periodic maintenance.
//
// Shape and why:
// - Workers start lazily: Start runs processor count + 1 of them, an insertion starts more (up to
//   the capacity) while queued and running jobs outnumber the workers, and workers beyond the
//   initial ones end again one by one (the last started first) once nothing runs.
// - Every job has a class with a concurrency limit, and an order value:
//     class 0  general jobs                          limit capacity - 1
//     class 1  jobs that should not outnumber CPUs   limit processor count
//     class 2  idle jobs                             limit 1
//     class 3  limited jobs (file reads)             limit 1, may be raised
//   A worker scans the queue from the front; the first job whose class is below its limit decides
//   the class, and the job of that class with the smallest order value from there on runs (the
//   earliest on a tie). Idle jobs stay queued and run again and again, at most once per their
//   delay, and only while no other job runs at all.
// - A job is marked queued when inserted, so a caller can wait for it at once
//   (OrvZThreadServiceJob::WaitEnd): waiters are released after the run, or with "not run" when
//   the job is taken back (RemoveJob, RemoveAllJobs, Stop).
// - One pool lock guards counters, limits, the queue and the workers; it is never held while a job
//   runs. Idle workers sleep on the wake semaphore with time-outs spread over 128..1151 ms; every
//   insertion releases it so that one of them wakes.
// - Queue elements are recycled, so inserting allocates nothing in the steady state.
//
// The default pool is created and installed by OrvYBeginDefaultThreadService
// (OrvYThreadServiceSlots.h).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYThreadBase.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZListPtr.h"
#include "OrvBasicLibs/OrvZ/OrvZListPtrMT.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"

#include <atomic>
#include <cstdint>

class OrvYThreadService : public OrvZThreadService {
 public:
  // Job classes.
  static constexpr int32_t CLASS_GENERAL = 0;
  static constexpr int32_t CLASS_PROCESSORS = 1;
  static constexpr int32_t CLASS_IDLE = 2;
  static constexpr int32_t CLASS_LIMITED = 3;
  static constexpr int32_t CLASS_COUNT = 4;

  // A worker's first wait for work, in ms; later waits are spread over 128..1151 ms.
  static constexpr int32_t FIRST_WAIT_MS = 128;

  // A worker thread of the pool: runs the pool's WorkerLoop.
  class WorkerThread : public OrvYThreadBase {
   public:
    WorkerThread();  // named "OrvYThreadService[ThreadPool]"
    ~WorkerThread() override;
    void Run() override;

    OrvYThreadService* m_pPool = nullptr;
  };

  // An element of the queue.
  class Job : public OrvZListElement {
   public:
    JobHandle m_job;
    int64_t m_llDelay = -1;   // class 2: least microseconds between two runs; else -1
    int64_t m_llLastRun = 0;  // class 2: performance-counter value of the last start; 0 = never
    int32_t m_lClass = 0;
    int32_t m_lOrder = 0;  // smaller runs first within a class
  };

  // Stopped, no workers, every class limit 1.
  OrvYThreadService();
  // Stops the pool.
  ~OrvYThreadService() override;

  // Starts the workers: capacity = the larger of `mostWorkers` (0 or less: twice the processor
  // count) and processor count + 1. 0 when at least one worker started; -1 when none did, when
  // the workers cannot be allocated, or when the pool runs already.
  virtual int16_t Start(int32_t mostWorkers);
  // Takes back every queued job (its waiters learn "not run"), ends every worker and frees them.
  // A worker still finishing a long job is waited for in 1 ms sleeps, not by spinning. 0, or -1
  // when the pool is not started. Not to be called from a job of this pool.
  virtual int16_t Stop();
  // Queues a job of class 0..3. `delay` is the least time between two runs in microseconds for an
  // idle job (0 or more), and -1 for every other class. -1 when the pool is not started or stops,
  // the handle is empty, the class or the delay do not fit, or no queue element can be had (the
  // caller keeps its handle).
  virtual int16_t InsJobObj(JobHandle job, int32_t jobClass, int32_t order, int64_t delay);
  // Takes back the first queued element holding `job`; an idle job that runs right now is waited
  // for first. 0 when removed; -1 when the pool is not started or the job is not queued.
  virtual int16_t RemoveJob(JobHandle job);
  // Takes back every queued job.
  virtual void RemoveAllJobs();
  // Makes a job running function(context, value), queues it as InsJobObj does and, when queued,
  // hands it out in `job` (when given). 0, or -1 (no function, not started, refused).
  virtual int16_t InsJobFunc(JobHandle* job, JobFunction function, void* context, int32_t value, int32_t jobClass,
                             int32_t order, int64_t delay);
  virtual int32_t GetRunningJobCount();
  // Jobs in the queue (idle jobs included).
  virtual int32_t GetPendingJobCount();
  // Sets the limit of class 1, 2 or 3 to a value above 0: 0, else -1 and nothing changes.
  virtual int16_t SetClassLimit(int32_t jobClass, int32_t limit);
  // The loop each worker runs until the pool stops or the worker ends for being idle.
  virtual void WorkerLoop(WorkerThread* worker);

  // The library's interface: InsJobFunc and RemoveJob.
  int16_t InsertJob(JobHandle* job, JobFunction function, void* context, int32_t value, int32_t jobClass, int32_t order,
                    int64_t delay) override;
  int16_t CancelJob(JobHandle job) override;

  // Workers running now (0: not started), the capacity, and a class's limit (-1 for a bad class).
  int32_t GetStartedWorkerCount();
  int32_t GetWorkerCapacity();
  int32_t GetClassLimit(int32_t jobClass);

  // When not empty, Start gives every worker this name.
  OrvZString m_name;

 protected:
  // The processor count Start plans with (OrvYGetProcessorCount).
  virtual int32_t GetProcessorCount();

 private:
  // Starts workers from `m_lStarted` on, at most `count`, stopping at the first failure.
  void StartWorkers(int32_t count);
  // Runs a job whose state lock the worker holds; releases the state lock.
  static void RunJob(const JobHandle& job, WorkerThread* worker);
  // Hands an element back to the free elements (with its job reference released).
  void Recycle(Job* element);
  // Runs one due idle job; called with the pool lock held, which it may release and take again.
  void RunIdleJob(WorkerThread* worker);
  void FreeWorkers();

  WorkerThread* m_pWorkers = nullptr;  // m_lCapacity workers
  int32_t m_lCapacity = 0;
  int32_t m_lStarted = 0;  // workers 0 .. started-1 have been started; 0 = not started
  OrvZListPtr<Job> m_jobs;
  OrvZListPtrMT<Job> m_freeJobs;
  OrvZSemaphoreX m_wake{OrvZSemaphoreX::NoSpin};
  OrvZSemaphoreX m_poolLock;
  int32_t m_lProcessors = 0;
  int32_t m_lRunning = 0;
  int32_t m_lInitialWorkers = 0;
  std::atomic<bool> m_bStop{false};
  int32_t m_lRunningPerClass[CLASS_COUNT] = {0, 0, 0, 0};
  int32_t m_lLimitPerClass[CLASS_COUNT] = {1, 1, 1, 1};
};
