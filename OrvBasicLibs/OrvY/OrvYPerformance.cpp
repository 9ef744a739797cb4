#include "OrvBasicLibs/OrvY/OrvYPerformance.h"

#include "platform/Clock.h"
#include "platform/WinTypes.h"

#include <atomic>

namespace {

std::atomic<int64_t> g_cachedFrequency{0};
std::atomic<uint8_t> g_profiling{0};

}  // namespace

int64_t OrvYGetPerformanceFrequency() {
  LARGE_INTEGER frequency{0};
  if (!QueryPerformanceFrequency(&frequency)) return 0;
  return frequency.QuadPart;
}

int64_t OrvYGetCachedPerformanceFrequency() {
  int64_t frequency = g_cachedFrequency.load(std::memory_order_relaxed);
  if (frequency == 0) {
    // Two threads may both fetch it; they store the same value.
    frequency = OrvYGetPerformanceFrequency();
    g_cachedFrequency.store(frequency, std::memory_order_relaxed);
  }
  return frequency;
}

void OrvYSetPerformanceProfiling(uint8_t on) { g_profiling.store(on != 0 ? 1 : 0, std::memory_order_relaxed); }

bool OrvYIsPerformanceProfiling() { return g_profiling.load(std::memory_order_relaxed) != 0; }
