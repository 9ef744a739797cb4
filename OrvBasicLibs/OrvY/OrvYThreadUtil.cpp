#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"

#include "OrvBasicLibs/OrvZ/OrvZCPU.h"
#include "platform/Cpuid.h"
#include "platform/MultimediaTimer.h"
#include "platform/SystemInfo.h"
#include "platform/ThreadControl.h"
#include "platform/Threads.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_processorCount{0};        // the private cache: 0 until asked
std::atomic<int32_t> g_knownProcessorCount{-1};  // the public copy
std::atomic<uint32_t> g_timerPeriod{0};          // 0: no period in force
std::atomic<int32_t> g_hyperThreading{-1};       // -1 not asked, 0 no, 1 yes
std::atomic<bool> g_debuggerAttached{false};

}  // namespace

int32_t OrvYGetProcessorCount() {
  int32_t count = g_processorCount.load(std::memory_order_acquire);
  if (count <= 0) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    count = static_cast<int32_t>(info.dwNumberOfProcessors);
    g_processorCount.store(count, std::memory_order_release);
    g_knownProcessorCount.store(count, std::memory_order_release);
  }
  return count;
}

int32_t OrvYGetKnownProcessorCount() { return g_knownProcessorCount.load(std::memory_order_acquire); }

int32_t OrvYGetCurrentApicId() {
  int32_t hyperThreading = g_hyperThreading.load(std::memory_order_acquire);
  if (hyperThreading < 0) {
    hyperThreading = (OrvZCPUGetFeatureFlags() & ORVZ_CPU_HTT) != 0 ? 1 : 0;
    g_hyperThreading.store(hyperThreading, std::memory_order_release);
  }
  if (hyperThreading == 0) return -1;
  return static_cast<int32_t>(platform::Cpuid(1).ebx >> 24);
}

int32_t OrvYGetIdealProcessor() {
  const DWORD ideal = SetThreadIdealProcessor(MAXIMUM_PROCESSORS);
  return ideal == static_cast<DWORD>(-1) ? -1 : static_cast<int32_t>(ideal);
}

int32_t OrvYSetIdealProcessor(int32_t processor) {
  return SetThreadIdealProcessor(static_cast<DWORD>(processor)) == static_cast<DWORD>(-1) ? -1 : 0;
}

int32_t OrvYBeginTimerPeriod() {
  if (g_timerPeriod.load(std::memory_order_acquire) != 0) return -1;
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return -1;
  // Recorded only once in force: a period recorded after a refused begin could never be ended,
  // and would block every later begin.
  if (timeBeginPeriod(caps.wPeriodMin) != TIMERR_NOERROR) return -1;
  g_timerPeriod.store(caps.wPeriodMin, std::memory_order_release);
  return 0;
}

int32_t OrvYEndTimerPeriod() {
  const uint32_t period = g_timerPeriod.load(std::memory_order_acquire);
  if (period == 0) return -1;
  if (timeEndPeriod(period) != TIMERR_NOERROR) return -1;
  g_timerPeriod.store(0, std::memory_order_release);
  return 0;
}

int32_t OrvYGetWindowsThreadPriority(int32_t priorityType) {
  switch (priorityType) {
    case ORVY_PRIORITY_IDLE:
      return THREAD_PRIORITY_IDLE;
    case ORVY_PRIORITY_LOWEST:
      return THREAD_PRIORITY_LOWEST;
    case ORVY_PRIORITY_BELOW_NORMAL:
      return THREAD_PRIORITY_BELOW_NORMAL;
    case ORVY_PRIORITY_NORMAL:
      return THREAD_PRIORITY_NORMAL;
    case ORVY_PRIORITY_ABOVE_NORMAL:
      return THREAD_PRIORITY_ABOVE_NORMAL;
    case ORVY_PRIORITY_HIGHEST:
      return THREAD_PRIORITY_HIGHEST;
    case ORVY_PRIORITY_TIME_CRITICAL:
      return THREAD_PRIORITY_TIME_CRITICAL;
    default:
      return THREAD_PRIORITY_NORMAL;
  }
}

int32_t OrvYSetCurrentThreadPriority(int32_t priorityType) {
  if (priorityType == ORVY_PRIORITY_KEEP) return 1;
  if (priorityType < ORVY_PRIORITY_IDLE || priorityType > ORVY_PRIORITY_TIME_CRITICAL) return -1;
  // Best effort, as on Windows: the result of the system call is not examined.
  platform::SetThreadPriority(GetCurrentThreadId(), OrvYGetWindowsThreadPriority(priorityType));
  return 0;
}

void OrvYSetDebuggerAttached(bool attached) { g_debuggerAttached.store(attached, std::memory_order_release); }

bool OrvYIsDebuggerAttached() { return g_debuggerAttached.load(std::memory_order_acquire); }

void OrvYSetDebuggerThreadName(uint32_t threadId, const char* name) {
  platform::SetThreadNameById(threadId, name != nullptr ? name : "");
}

void OrvYNameCurrentThread(const char* name) {
  if (!OrvYIsDebuggerAttached()) return;
  OrvYSetDebuggerThreadName(GetCurrentThreadId(), name);
}
