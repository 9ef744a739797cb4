#include "OrvBasicLibs/OrvY/OrvYPerformanceScope.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "platform/Clock.h"
#include "platform/WinTypes.h"

namespace {

int64_t CounterNow() {
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// ticks * 1000000 / frequency, truncated toward zero, without the 64-bit overflow of the plain
// product (which a stage of some hours reaches on a 1e9 Hz counter).
int64_t Microseconds(int64_t ticks, int64_t frequency) {
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

}  // namespace

OrvYPerformanceScope::OrvYPerformanceScope(OrvYPerformanceProfiler* profiler) : m_pProfiler(nullptr) {
  if (!OrvYIsPerformanceProfiling()) return;
  m_pProfiler = profiler;
  m_llStart = CounterNow();
  m_bStarted = true;
  if (m_pProfiler != nullptr) m_pProfiler->Lap(m_llStart);
}

OrvYPerformanceScope::~OrvYPerformanceScope() {
  // A timer opened while the switch was off has no start time: an elapsed time would be the time
  // since the counter's origin, so it neither samples nor traces.
  if (!m_bStarted) return;
  if (m_pProfiler == nullptr && m_pszTraceName == nullptr) return;
  const int64_t elapsed = CounterNow() - m_llStart;
  if (m_pProfiler != nullptr) {
    if (m_lTag > 0) {
      m_pProfiler->AddSampleWithTag(elapsed, m_lTag);
    } else {
      m_pProfiler->AddSample(elapsed);
    }
  }
  if (m_pszTraceName != nullptr) {
    const int64_t frequency = OrvYGetCachedPerformanceFrequency();
    if (frequency > 0) {
      OrvZDebug::Trace("%s\t%u us\n", m_pszTraceName, static_cast<uint32_t>(Microseconds(elapsed, frequency)));
    }
  }
}
