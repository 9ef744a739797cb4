#include "platform/ThreadControl.h"

#include "platform/ThreadStart.h"
#include "platform/Threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct PriorityStep {
  int priority;
  int niceOffset;
};

// Spread over the nice range as the Windows levels spread over their class: idle sits at the
// bottom, time critical at the top.
constexpr PriorityStep kSteps[] = {
    {THREAD_PRIORITY_IDLE, 19},           {THREAD_PRIORITY_LOWEST, 10},       {THREAD_PRIORITY_BELOW_NORMAL, 5},
    {THREAD_PRIORITY_NORMAL, 0},          {THREAD_PRIORITY_ABOVE_NORMAL, -5}, {THREAD_PRIORITY_HIGHEST, -10},
    {THREAD_PRIORITY_TIME_CRITICAL, -20},
};

int Clamp(int nice) { return nice < -20 ? -20 : (nice > 19 ? 19 : nice); }

// The process's nice value at the first use (that of its main thread).
int BaseNice() {
  static const int base = [] {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    return errno != 0 ? 0 : nice;
  }();
  return base;
}

const PriorityStep* StepOf(int priority) {
  for (const PriorityStep& step : kSteps) {
    if (step.priority == priority) return &step;
  }
  return nullptr;
}

}  // namespace

namespace platform {

int NiceValueOfPriority(int priority) {
  const PriorityStep* step = StepOf(priority);
  return Clamp(BaseNice() + (step != nullptr ? step->niceOffset : 0));
}

BOOL SetThreadPriority(DWORD threadId, int priority) {
  if (threadId == 0 || StepOf(priority) == nullptr) return FALSE;
  // On Linux PRIO_PROCESS with a thread id addresses that one thread.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), NiceValueOfPriority(priority)) == 0 ? TRUE : FALSE;
}

int GetThreadPriority(DWORD threadId) {
  if (threadId == 0) return THREAD_PRIORITY_ERROR_RETURN;
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
  if (errno != 0) return THREAD_PRIORITY_ERROR_RETURN;
  int best = THREAD_PRIORITY_NORMAL;
  int bestDistance = 1000;
  for (const PriorityStep& step : kSteps) {
    const int distance = std::abs(Clamp(BaseNice() + step.niceOffset) - nice);
    if (distance < bestDistance) {
      best = step.priority;
      bestDistance = distance;
    }
  }
  return best;
}

bool SetThreadNameById(DWORD threadId, const char* name) {
  if (threadId == GetCurrentThreadId()) return SetCurrentThreadName(name);
  if (threadId == 0) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%u/comm", threadId);
  FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  const std::string cut = ThreadNameForSystem(name);
  const bool written = std::fputs(cut.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace platform

DWORD SetThreadIdealProcessor(DWORD /*idealProcessor*/) { return static_cast<DWORD>(-1); }
