#include "tests/support/TestThreadService.h"

#include <algorithm>

namespace orvtest {
namespace {
OrvZThreadServiceJob* JobOf(const OrvZThreadService::JobHandle& handle) {
  return static_cast<OrvZThreadServiceJob*>(handle.m_pContents.load());
}
}  // namespace

TestThreadService::TestThreadService(int workers) {
  for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

TestThreadService::~TestThreadService() { Stop(); }

int16_t TestThreadService::InsertJob(JobHandle* job, JobFunction function, void* context, int32_t value,
                                     int32_t jobClass, int32_t order, int64_t delay) {
  m_lastValue.store(value);
  m_lastClass.store(jobClass);
  m_lastOrder.store(order);
  m_lastDelay.store(delay);
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_workers.empty() || m_stopping || m_acceptLeft == 0) {
    m_refused.fetch_add(1);
    return RESULT_REFUSED;
  }
  if (m_acceptLeft > 0) --m_acceptLeft;
  JobHandle handle;
  handle.SetContents(new OrvZThreadServiceJob(function, context, value), sizeof(OrvZThreadServiceJob));
  m_queue.push_back(handle);
  m_inserted.fetch_add(1);
  if (job != nullptr) *job = handle;
  lock.unlock();
  m_wake.notify_one();
  return 0;
}

int16_t TestThreadService::CancelJob(JobHandle job) {
  std::lock_guard<std::mutex> lock(m_mutex);
  OrvZThreadServiceJob* wanted = JobOf(job);
  if (wanted == nullptr) return RESULT_REFUSED;
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (JobOf(*it) != wanted) continue;
    wanted->MarkCancelled();
    m_queue.erase(it);
    m_cancelled.fetch_add(1);
    return 0;
  }
  return RESULT_REFUSED;
}

void TestThreadService::Hold(bool hold) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = hold;
  }
  m_wake.notify_all();
}

void TestThreadService::RefuseAfter(int accepted) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_acceptLeft = accepted;
}

int TestThreadService::Queued() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_queue.size());
}

void TestThreadService::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    for (JobHandle& job : m_queue) {
      JobOf(job)->MarkCancelled();
      m_cancelled.fetch_add(1);
    }
    m_queue.clear();
  }
  m_wake.notify_all();
  const std::thread::id self = std::this_thread::get_id();
  for (std::thread& worker : m_workers) {
    if (!worker.joinable()) continue;
    // The last reference may go on a worker (a job that held the pool): it cannot join itself.
    if (worker.get_id() == self) {
      worker.detach();
    } else {
      worker.join();
    }
  }
}

void TestThreadService::WorkerLoop() {
  for (;;) {
    JobHandle job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || (!m_held && !m_queue.empty()); });
      if (m_stopping) return;
      job = m_queue.front();
      m_queue.pop_front();
      // Started in the same step as it leaves the queue: CancelJob never sees it in between.
      JobOf(job)->MarkStarted();
    }
    const int running = m_running.fetch_add(1) + 1;
    int most = m_mostRunning.load();
    while (running > most && !m_mostRunning.compare_exchange_weak(most, running)) {
    }
    JobOf(job)->Execute();
    m_running.fetch_sub(1);
    m_ran.fetch_add(1);
    JobOf(job)->MarkEnded();
  }
}

ScopedThreadService::ScopedThreadService(int workers, Slot slot)
    : m_slot(slot == Slot::SHELL ? OrvZThreadService::ShellService() : OrvZThreadService::DefaultService()),
      m_service(new TestThreadService(workers)) {
  m_slot.SetContents(m_service, sizeof(TestThreadService));
}

ScopedThreadService::~ScopedThreadService() {
  // Stopped first: a pool that somebody else still holds must not run jobs of a finished test.
  m_service->Stop();
  m_slot.SetContents(nullptr, 0);
}

}  // namespace orvtest
