#include "platform/MessageLoop.h"

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>
#include <vector>

namespace {

struct ThreadTimer {
  UINT elapse;
  TIMERPROC proc;
  uint64_t due;  // GetTickCount64 value
};

struct ThreadLoop {
  std::map<UINT_PTR, ThreadTimer> timers;
  std::function<void()> idleHandler;
};

ThreadLoop& TheLoop() {
  thread_local ThreadLoop loop;
  return loop;
}

std::atomic<UINT_PTR> g_nextId{1};

UINT ClampElapse(UINT elapse) { return std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM); }

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (window != nullptr || proc == nullptr) return 0;
  ThreadLoop& loop = TheLoop();
  const UINT period = ClampElapse(elapse);
  const uint64_t due = GetTickCount64() + period;
  auto it = id != 0 ? loop.timers.find(id) : loop.timers.end();
  if (it != loop.timers.end()) {
    it->second = ThreadTimer{period, proc, due};
    return id;
  }
  UINT_PTR newId = g_nextId.fetch_add(1, std::memory_order_relaxed);
  if (newId == 0) newId = g_nextId.fetch_add(1, std::memory_order_relaxed);  // after a wrap
  loop.timers.emplace(newId, ThreadTimer{period, proc, due});
  return newId;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  if (window != nullptr) return FALSE;
  return TheLoop().timers.erase(id) > 0 ? TRUE : FALSE;
}

namespace platform {

void SetIdleHandler(std::function<void()> handler) { TheLoop().idleHandler = std::move(handler); }

int PumpMessages() {
  ThreadLoop& loop = TheLoop();
  const uint64_t now = GetTickCount64();
  std::vector<std::pair<uint64_t, UINT_PTR>> due;
  for (const auto& [id, timer] : loop.timers) {
    if (timer.due <= now) due.emplace_back(timer.due, id);
  }
  std::sort(due.begin(), due.end());
  int delivered = 0;
  for (const auto& entry : due) {
    // An earlier procedure may have killed or reset this timer.
    auto it = loop.timers.find(entry.second);
    if (it == loop.timers.end() || it->second.due > now) continue;
    it->second.due = now + it->second.elapse;
    const TIMERPROC proc = it->second.proc;
    proc(nullptr, WM_TIMER, entry.second, static_cast<DWORD>(now));
    ++delivered;
  }
  if (delivered == 0 && loop.idleHandler) {
    // A copy: the handler may replace itself.
    const std::function<void()> handler = loop.idleHandler;
    handler();
  }
  return delivered;
}

int64_t MillisecondsToNextTimer() {
  const ThreadLoop& loop = TheLoop();
  if (loop.timers.empty()) return -1;
  uint64_t next = UINT64_MAX;
  for (const auto& entry : loop.timers) next = std::min(next, entry.second.due);
  const uint64_t now = GetTickCount64();
  return next <= now ? 0 : static_cast<int64_t>(next - now);
}

int ThreadTimerCount() { return static_cast<int>(TheLoop().timers.size()); }

}  // namespace platform
