#include "platform/Threads.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

DWORD GetCurrentThreadId() {
  static thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

namespace {
long ContextSwitches() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return -1;
  return usage.ru_nvcsw + usage.ru_nivcsw;
}
}  // namespace

BOOL SwitchToThread() {
  // sched_yield does not say whether another thread ran; the thread's context-switch counters do.
  long before = ContextSwitches();
  sched_yield();
  long after = ContextSwitches();
  return (before >= 0 && after > before) ? TRUE : FALSE;
}
