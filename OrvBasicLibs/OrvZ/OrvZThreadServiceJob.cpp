#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZThreadServiceJob";
}

OrvZThreadServiceJob::OrvZThreadServiceJob(JobFunction function, void* context, int32_t value)
    : m_pfnFunction(function), m_pContext(context), m_lValue(value) {}

OrvZThreadServiceJob::~OrvZThreadServiceJob() = default;

void OrvZThreadServiceJob::MarkQueued() {
  if (m_runLock.TryLock(__LINE__, kSourceFile)) m_bRunLockHeld.store(true, std::memory_order_release);
  m_bQueued.store(true, std::memory_order_release);
}

void OrvZThreadServiceJob::MarkStarted() {
  if (!m_bRunLockHeld.load(std::memory_order_acquire)) {
    m_runLock.Lock(-1, __LINE__, kSourceFile);
    m_bRunLockHeld.store(true, std::memory_order_release);
  }
  m_bStarted.store(true, std::memory_order_release);
}

int16_t OrvZThreadServiceJob::Execute() {
  if (m_pfnFunction == nullptr) return -1;
  return m_pfnFunction(m_pContext, m_lValue);
}

void OrvZThreadServiceJob::MarkEnded() {
  if (m_bRunLockHeld.exchange(false, std::memory_order_acq_rel)) m_runLock.Unlock();
}

void OrvZThreadServiceJob::Unqueue() {
  m_stateLock.Lock(-1, __LINE__, kSourceFile);
  m_stateLock.Unlock();
  m_bQueued.store(false, std::memory_order_release);
  MarkCancelled();
  MarkEnded();
}

int16_t OrvZThreadServiceJob::WaitEnd(int32_t timeoutMs) {
  if (!IsQueued() && !IsCancelled()) return RESULT_NEVER_QUEUED;
  if (!m_runLock.Lock(timeoutMs < 0 ? -1 : timeoutMs, __LINE__, kSourceFile)) return RESULT_TIMEOUT;
  m_runLock.Unlock();
  return IsQueued() ? 0 : -1;
}

bool OrvZThreadServiceJob::HasEnded() {
  if (!IsStarted()) return false;
  if (!m_runLock.TryLock(__LINE__, kSourceFile)) return false;
  m_runLock.Unlock();
  return true;
}

void OrvZThreadServiceJob::WaitEnd() {
  if (!IsStarted()) return;
  m_runLock.Lock(-1, __LINE__, kSourceFile);
  m_runLock.Unlock();
}
