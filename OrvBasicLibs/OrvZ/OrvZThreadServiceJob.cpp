#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZThreadServiceJob";
}

OrvZThreadServiceJob::OrvZThreadServiceJob(JobFunction function, void* context, int32_t value)
    : m_pfnFunction(function), m_pContext(context), m_lValue(value) {}

OrvZThreadServiceJob::~OrvZThreadServiceJob() = default;

void OrvZThreadServiceJob::MarkStarted() {
  m_runLock.Lock(-1, __LINE__, kSourceFile);
  m_bStarted.store(true, std::memory_order_release);
}

int16_t OrvZThreadServiceJob::Execute() {
  if (m_pfnFunction == nullptr) return -1;
  return m_pfnFunction(m_pContext, m_lValue);
}

void OrvZThreadServiceJob::MarkEnded() { m_runLock.Unlock(); }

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
