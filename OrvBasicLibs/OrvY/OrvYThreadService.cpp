#include "OrvBasicLibs/OrvY/OrvYThreadService.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Clock.h"
#include "platform/Memory.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYThreadService";

// Spreads the wake-up times of idle workers over the whole process.
std::atomic<int32_t> g_waitSpread{0};

OrvZThreadServiceJob* JobOf(const OrvZThreadService::JobHandle& handle) {
  return static_cast<OrvZThreadServiceJob*>(handle.m_pContents.load(std::memory_order_acquire));
}

int64_t PerformanceCounter() {
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

// ---- WorkerThread ----------------------------------------------------------------------------

OrvYThreadService::WorkerThread::WorkerThread() { SetThreadName(OrvZString("OrvYThreadService[ThreadPool]")); }

OrvYThreadService::WorkerThread::~WorkerThread() { Wait(-1); }

void OrvYThreadService::WorkerThread::Run() {
  if (m_pPool != nullptr) m_pPool->WorkerLoop(this);
}

// ---- OrvYThreadService -----------------------------------------------------------------------

OrvYThreadService::OrvYThreadService() = default;

OrvYThreadService::~OrvYThreadService() {
  Stop();
  while (OrvZListElement* element = m_freeJobs.RemoveHead()) delete static_cast<Job*>(element);
}

int32_t OrvYThreadService::GetProcessorCount() { return OrvYGetProcessorCount(); }

int16_t OrvYThreadService::Start(int32_t mostWorkers) {
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    if (m_lStarted > 0 || m_pWorkers != nullptr) return -1;
  }
  int32_t processors = GetProcessorCount();
  if (processors < 1) processors = 2;
  int32_t most = mostWorkers;
  if (most <= 0) {
    most = 2 * processors;
    if (most <= 0) return -1;
  }
  const int32_t initial = processors + 1;
  const int32_t capacity = std::max(most, initial);

  void* block = platform::HeapAllocate(sizeof(WorkerThread) * static_cast<size_t>(capacity));
  if (block == nullptr) return -1;
  auto* workers = static_cast<WorkerThread*>(block);
  for (int32_t i = 0; i < capacity; ++i) new (&workers[i]) WorkerThread;

  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  m_pWorkers = workers;
  m_lCapacity = capacity;
  m_lProcessors = processors;
  m_lInitialWorkers = initial;
  m_bStop.store(false, std::memory_order_release);
  m_lRunning = 0;
  m_lLimitPerClass[CLASS_GENERAL] = capacity - 1;
  m_lLimitPerClass[CLASS_PROCESSORS] = processors;
  if (!m_name.IsEmpty()) {
    for (int32_t i = 0; i < capacity; ++i) m_pWorkers[i].SetThreadName(m_name);
  }
  StartWorkers(initial);
  if (m_lStarted > 0) return 0;
  // Not one worker: the pool stays stopped (workers never started need no waiting).
  for (int32_t i = 0; i < capacity; ++i) m_pWorkers[i].~WorkerThread();
  platform::HeapFree(m_pWorkers);
  m_pWorkers = nullptr;
  m_lCapacity = 0;
  return -1;
}

void OrvYThreadService::StartWorkers(int32_t count) {
  for (int32_t i = 0; i < count && m_lStarted < m_lCapacity; ++i) {
    WorkerThread& worker = m_pWorkers[m_lStarted];
    worker.m_pPool = this;
    // A worker that ended for being idle may still be finishing: it is started again later.
    if (worker.Start(0) != 0) break;
    ++m_lStarted;
  }
}

int16_t OrvYThreadService::Stop() {
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    if (m_pWorkers == nullptr) return -1;
    m_bStop.store(true, std::memory_order_release);
  }
  RemoveAllJobs();
  for (int32_t i = 0; i < m_lCapacity; ++i) {
    // A worker may be finishing a long job: it is looked at again after a short sleep, and each
    // look wakes one sleeping worker, which sees the stop flag and ends.
    while (m_pWorkers[i].Wait(0) != 0) {
      m_wake.Unlock();
      ::Sleep(1);
    }
  }
  FreeWorkers();
  while (OrvZListElement* element = m_freeJobs.RemoveHead()) delete static_cast<Job*>(element);
  return 0;
}

void OrvYThreadService::FreeWorkers() {
  WorkerThread* workers;
  int32_t capacity;
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    workers = m_pWorkers;
    capacity = m_lCapacity;
    m_pWorkers = nullptr;
    m_lCapacity = 0;
    m_lStarted = 0;
  }
  for (int32_t i = 0; i < capacity; ++i) workers[i].~WorkerThread();
  platform::HeapFree(workers);
}

int16_t OrvYThreadService::InsJobObj(JobHandle job, int32_t jobClass, int32_t order, int64_t delay) {
  OrvZThreadServiceJob* contents = JobOf(job);
  if (contents == nullptr) return -1;
  // The counters and limits have one entry per class: any other class would index past them.
  if (jobClass < 0 || jobClass >= CLASS_COUNT) return -1;
  if (jobClass == CLASS_IDLE ? delay < 0 : delay != -1) return -1;

  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    // A stopping pool takes no more jobs: nobody would run them or release their waiters.
    if (m_lStarted == 0 || m_bStop.load(std::memory_order_acquire)) return -1;
    Job* element = static_cast<Job*>(m_freeJobs.RemoveHead());
    if (element == nullptr) element = new (std::nothrow) Job;
    if (element == nullptr) return -1;
    element->m_job = job;
    element->m_llDelay = delay;
    element->m_llLastRun = 0;
    element->m_lClass = jobClass;
    element->m_lOrder = order;
    contents->MarkQueued();
    m_jobs.AddTail(element);

    if (m_lStarted < m_lCapacity) {
      const int32_t needed = m_jobs.GetCount() + m_lRunning - m_lStarted;
      if (needed > 0) StartWorkers(std::min(needed, m_lCapacity - m_lStarted));
    }
  }
  m_wake.Unlock();
  return 0;
}

int16_t OrvYThreadService::InsJobFunc(JobHandle* job, JobFunction function, void* context, int32_t value,
                                      int32_t jobClass, int32_t order, int64_t delay) {
  if (function == nullptr || GetStartedWorkerCount() == 0) return -1;
  auto* contents = new (std::nothrow) OrvZThreadServiceJob(function, context, value);
  if (contents == nullptr) return -1;
  JobHandle handle;
  handle.SetContents(contents, sizeof(OrvZThreadServiceJob));
  if (InsJobObj(handle, jobClass, order, delay) != 0) return -1;
  if (job != nullptr) *job = handle;
  return 0;
}

int16_t OrvYThreadService::InsertJob(JobHandle* job, JobFunction function, void* context, int32_t value,
                                     int32_t jobClass, int32_t order, int64_t delay) {
  return InsJobFunc(job, function, context, value, jobClass, order, delay) == 0 ? 0 : RESULT_REFUSED;
}

int16_t OrvYThreadService::CancelJob(JobHandle job) { return RemoveJob(job) == 0 ? 0 : RESULT_REFUSED; }

int16_t OrvYThreadService::RemoveJob(JobHandle job) {
  OrvZThreadServiceJob* wanted = JobOf(job);
  if (wanted == nullptr) return -1;
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    if (m_lStarted == 0) return -1;
    Job* found = nullptr;
    const int32_t count = m_jobs.GetCount();
    for (int32_t i = 0; i < count && found == nullptr; ++i) {
      Job* element = m_jobs.GetAt(i);
      if (JobOf(element->m_job) == wanted) found = element;
    }
    if (found == nullptr) return -1;
    m_jobs.Remove(found);
    Recycle(found);
  }
  // Outside the pool lock: an idle job running now is waited for here, and it may itself use the
  // pool. Out of the queue, no worker can take it any more.
  wanted->Unqueue();
  return 0;
}

void OrvYThreadService::RemoveAllJobs() {
  OrvZList taken;
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
    if (m_lStarted == 0) return;
    while (OrvZListElement* element = m_jobs.RemoveHead()) taken.AddTail(element);
  }
  while (OrvZListElement* element = taken.RemoveHead()) {
    Job* job = static_cast<Job*>(element);
    if (OrvZThreadServiceJob* contents = JobOf(job->m_job)) contents->Unqueue();
    Recycle(job);
  }
}

void OrvYThreadService::Recycle(Job* element) {
  element->m_job.SetContents(nullptr, 0);
  element->m_llDelay = -1;
  element->m_llLastRun = 0;
  m_freeJobs.AddTail(element);
}

int32_t OrvYThreadService::GetRunningJobCount() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  return m_lRunning;
}

int32_t OrvYThreadService::GetPendingJobCount() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  return m_jobs.GetCount();
}

int32_t OrvYThreadService::GetStartedWorkerCount() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  return m_lStarted;
}

int32_t OrvYThreadService::GetWorkerCapacity() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  return m_lCapacity;
}

int32_t OrvYThreadService::GetClassLimit(int32_t jobClass) {
  if (jobClass < 0 || jobClass >= CLASS_COUNT) return -1;
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  return m_lLimitPerClass[jobClass];
}

int16_t OrvYThreadService::SetClassLimit(int32_t jobClass, int32_t limit) {
  if (jobClass < CLASS_PROCESSORS || jobClass >= CLASS_COUNT || limit <= 0) return -1;
  // Under the pool lock: workers compare against the limit while they scan.
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kSourceFile);
  m_lLimitPerClass[jobClass] = limit;
  return 0;
}

void OrvYThreadService::RunJob(const JobHandle& job, WorkerThread* worker) {
  OrvZThreadServiceJob* contents = JobOf(job);
  if (contents == nullptr) return;
  contents->m_pWorker.store(worker, std::memory_order_release);
  contents->m_sResult.store(contents->Execute(), std::memory_order_release);
  contents->MarkEnded();
  contents->m_stateLock.Unlock();
  contents->m_pWorker.store(nullptr, std::memory_order_release);
}

void OrvYThreadService::RunIdleJob(WorkerThread* worker) {
  const int64_t now = PerformanceCounter();
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  const int32_t count = m_jobs.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    Job* element = m_jobs.GetAt(i);
    if (element->m_lClass != CLASS_IDLE) continue;
    if (element->m_llLastRun != 0) {
      const int64_t sinceMicroseconds =
          frequency > 0 ? (now - element->m_llLastRun) * 1000000 / frequency : element->m_llDelay;
      if (sinceMicroseconds >= 0 && sinceMicroseconds < element->m_llDelay) continue;
    }
    OrvZThreadServiceJob* contents = JobOf(element->m_job);
    // The same job queued twice may be running on another worker.
    if (contents == nullptr || !contents->m_stateLock.TryLock(__LINE__, kSourceFile)) continue;
    // It stays queued: to the end of the queue, for the next turn.
    m_jobs.Remove(element);
    m_jobs.AddTail(element);
    element->m_llLastRun = now;
    contents->MarkStarted();
    const JobHandle job(element->m_job);
    ++m_lRunningPerClass[CLASS_IDLE];
    ++m_lRunning;
    m_poolLock.Unlock();
    RunJob(job, worker);
    m_poolLock.Lock(-1, __LINE__, kSourceFile);
    --m_lRunningPerClass[CLASS_IDLE];
    --m_lRunning;
    return;
  }
}

void OrvYThreadService::WorkerLoop(WorkerThread* worker) {
  int32_t waitMs = FIRST_WAIT_MS;
  if (m_bStop.load(std::memory_order_acquire)) return;
  for (;;) {
    m_poolLock.Lock(-1, __LINE__, kSourceFile);
    bool idleSeen = false;
    int32_t index = 0;
    for (;;) {
      Job* element = m_jobs.GetAt(index);
      if (element == nullptr) break;
      const int32_t jobClass = element->m_lClass;
      if (jobClass == CLASS_IDLE) {
        idleSeen = true;
        ++index;
        continue;
      }
      if (m_lRunningPerClass[jobClass] >= m_lLimitPerClass[jobClass]) {
        ++index;
        continue;
      }
      Job* chosen = element;
      int32_t chosenIndex = index;
      for (int32_t k = index + 1;; ++k) {
        Job* later = m_jobs.GetAt(k);
        if (later == nullptr) break;
        if (later->m_lClass == jobClass && later->m_lOrder < chosen->m_lOrder) {
          chosen = later;
          chosenIndex = k;
        }
      }
      OrvZThreadServiceJob* contents = JobOf(chosen->m_job);
      // The state lock is taken before the pool lock goes, so that a RemoveJob that comes later
      // either finds the job queued or waits for its run.
      if (contents == nullptr || !contents->m_stateLock.TryLock(__LINE__, kSourceFile)) {
        ++index;
        continue;
      }
      m_jobs.Remove(chosen);
      // Started in the same step as it leaves the queue: a refused CancelJob means "it runs".
      contents->MarkStarted();
      JobHandle job(chosen->m_job);
      ++m_lRunningPerClass[jobClass];
      ++m_lRunning;
      Recycle(chosen);
      m_poolLock.Unlock();
      RunJob(job, worker);
      job.SetContents(nullptr, 0);  // the last reference may delete the job: not under the pool lock
      m_poolLock.Lock(-1, __LINE__, kSourceFile);
      --m_lRunningPerClass[jobClass];
      --m_lRunning;
      index = chosenIndex;
    }
    if (idleSeen && m_lRunningPerClass[CLASS_IDLE] < m_lLimitPerClass[CLASS_IDLE] && m_lRunning == 0) {
      RunIdleJob(worker);
    }
    if (m_lStarted > m_lInitialWorkers && m_lRunning == 0 && worker == &m_pWorkers[m_lStarted - 1]) {
      --m_lStarted;
      m_poolLock.Unlock();
      return;
    }
    m_poolLock.Unlock();
    if (m_bStop.load(std::memory_order_acquire)) return;

    OrvYNameCurrentThread("ThreadService [Sleeping]");
    // Whoever gets the semaphore keeps it: the next wait of that worker lasts until an insertion
    // or Stop releases it, or the time-out passes.
    if (!m_wake.Lock(waitMs, __LINE__, kSourceFile)) {
      const int32_t spread = g_waitSpread.fetch_add(32, std::memory_order_relaxed) + 32;
      waitMs = FIRST_WAIT_MS + (spread & 1023);
    }
    OrvYNameCurrentThread("ThreadService [Running]");
    if (m_bStop.load(std::memory_order_acquire)) return;
  }
}
