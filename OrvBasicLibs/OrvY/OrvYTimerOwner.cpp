#include "OrvBasicLibs/OrvY/OrvYTimerOwner.h"

#include "OrvBasicLibs/OrvY/OrvYTimerBase.h"
#include "OrvBasicLibs/OrvY/OrvYWinTimer.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYTimerOwner";

using TimerHandle = OrvZObjContainer<OrvYWinTimer>;

// Never destroyed: timers in static objects close while other static objects go away at exit.
struct Registry {
  OrvZSemaphoreX lock;                  // the timer lock, taken recursively
  OrvZStDeleter<OrvYTimerOwner> owner;  // the registry itself, while a timer is registered
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

std::atomic<DWORD> g_timerThreadId{0};

OrvYWinTimer* PartOf(const TimerHandle& handle) {
  return static_cast<OrvYWinTimer*>(handle.m_pContents.load(std::memory_order_acquire));
}

// Position of the first part whose address is not below `timer`.
std::vector<TimerHandle>::iterator Find(std::vector<TimerHandle>& timers, const OrvYWinTimer* timer) {
  return std::lower_bound(timers.begin(), timers.end(), timer,
                          [](const TimerHandle& handle, const OrvYWinTimer* wanted) {
                            return std::less<const OrvYWinTimer*>()(PartOf(handle), wanted);
                          });
}

bool IsWaitingForFirstTick(const OrvYWinTimer& timer) {
  return timer.m_pOwner != nullptr && timer.m_pOwner->m_bFirstTickPending &&
         (timer.m_lState == OrvYWinTimer::STATE_RUNNING || timer.m_lState == OrvYWinTimer::STATE_START_PENDING);
}

}  // namespace

OrvZSemaphoreX& OrvYTimerOwner::TimerLock() { return TheRegistry().lock; }

void OrvYTimerOwner::Register(OrvYWinTimer* timer) {
  Registry& registry = TheRegistry();
  OrvZSemaphoreXRecursiveLocker locker(&registry.lock, __LINE__, kSourceFile);
  if (registry.owner.Get() == nullptr) registry.owner.Attach(new OrvYTimerOwner);
  std::vector<TimerHandle>& timers = registry.owner->m_timers;
  auto position = Find(timers, timer);
  if (position != timers.end() && PartOf(*position) == timer) return;
  TimerHandle handle;
  handle.SetContents(timer, 0);
  timers.insert(position, handle);
}

void OrvYTimerOwner::Unregister(OrvYWinTimer* timer) {
  Registry& registry = TheRegistry();
  OrvZSemaphoreXRecursiveLocker locker(&registry.lock, __LINE__, kSourceFile);
  if (registry.owner.Get() == nullptr) return;
  std::vector<TimerHandle>& timers = registry.owner->m_timers;
  auto position = Find(timers, timer);
  if (position == timers.end() || PartOf(*position) != timer) return;
  timers.erase(position);
  if (timers.empty()) registry.owner.Attach(nullptr);
}

bool OrvYTimerOwner::IsTimerThread() {
  const DWORD timerThread = g_timerThreadId.load(std::memory_order_acquire);
  return timerThread != 0 && timerThread == GetCurrentThreadId();
}

bool OrvYTimerOwner::HasRegistry() {
  Registry& registry = TheRegistry();
  OrvZSemaphoreXRecursiveLocker locker(&registry.lock, __LINE__, kSourceFile);
  return registry.owner.Get() != nullptr;
}

DWORD OrvYSetTimerThread() {
  const DWORD id = GetCurrentThreadId();
  g_timerThreadId.store(id, std::memory_order_release);
  return id;
}

void OrvYTimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  Registry& registry = TheRegistry();
  // Held through the delivery: a callback that closes its timer takes the timer lock again.
  OrvZSemaphoreXRecursiveLocker registryLocker(&registry.lock, __LINE__, kSourceFile);
  TimerHandle found;
  if (registry.owner.Get() != nullptr) {
    for (const TimerHandle& handle : registry.owner->m_timers) {
      OrvYWinTimer* part = PartOf(handle);
      OrvZSemaphoreXRecursiveLocker locker(&part->m_lock, __LINE__, kSourceFile);
      if (part->m_uTimerId == id) found = handle;
    }
  }
  OrvYWinTimer* timer = PartOf(found);
  if (timer == nullptr) {
    KillTimer(nullptr, id);
    return;
  }
  bool detach = false;
  {
    OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
    OrvYTimerBase* owner = timer->m_pOwner;
    if (owner == nullptr) {
      detach = true;
    } else if (timer->m_lState == OrvYWinTimer::STATE_RUNNING && timer->m_uTimerId != 0) {
      if (owner->m_bFirstTickPending) {
        owner->m_bFirstTickPending = false;
        if (timer->m_lPeriod != timer->m_lFirstDelay || timer->m_lPeriod == 0) {
          timer->Stop();
          if (timer->m_lPeriod != 0) {
            const UINT_PTR next =
                SetTimer(nullptr, 0, static_cast<UINT>(std::max(timer->m_lPeriod, 0)), &OrvYTimerProc);
            if (next != 0) {
              timer->m_uTimerId = next;
              timer->m_lState = OrvYWinTimer::STATE_RUNNING;
            }
          }
        }
      }
      owner->OnTimer();
    } else if (timer->m_lState == OrvYWinTimer::STATE_START_PENDING) {
      // A tick of the loop timer of an earlier start (stopped off this thread, then started
      // again): that loop timer goes, the pending start stays for the idle pass.
      timer->KillLoopTimer();
    } else {
      timer->Stop();
    }
  }
  if (detach) timer->Detach();
}

void OrvYProcessTimersOnIdle() {
  // Loop timers belong to the thread that sets them: only the timer thread may set them.
  if (!OrvYTimerOwner::IsTimerThread()) return;
  Registry& registry = TheRegistry();
  OrvZSemaphoreXRecursiveLocker registryLocker(&registry.lock, __LINE__, kSourceFile);
  if (registry.owner.Get() == nullptr) return;

  std::vector<TimerHandle> closed;
  TimerHandle due;
  bool setFailed = false;
  for (const TimerHandle& handle : registry.owner->m_timers) {
    OrvYWinTimer* timer = PartOf(handle);
    OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
    if (timer->m_lState == OrvYWinTimer::STATE_START_PENDING) {
      if (!setFailed) {
        timer->KillLoopTimer();  // left from an earlier start
        int64_t remaining = timer->m_lFirstDelay - timer->MillisecondsSinceStart();
        if (remaining <= 0) remaining = 1;
        const UINT_PTR id =
            SetTimer(nullptr, 0, static_cast<UINT>(std::min<int64_t>(remaining, INT32_MAX)), &OrvYTimerProc);
        if (id != 0) {
          timer->m_uTimerId = id;
          timer->m_lState = OrvYWinTimer::STATE_RUNNING;
        } else {
          setFailed = true;
        }
      }
    } else if (timer->m_lState == OrvYWinTimer::STATE_KILL_PENDING) {
      timer->Stop();
    }
    // A closed timer whose loop timer is gone has nothing left to do here.
    if (timer->m_pOwner == nullptr && timer->m_uTimerId == 0) closed.push_back(handle);
    // Only a one-shot timer still waiting for its tick is due: one that fired long ago must not
    // hide another that waits.
    if (timer->m_lPeriod == 0 && IsWaitingForFirstTick(*timer) &&
        timer->MillisecondsSinceStart() >= timer->m_lFirstDelay) {
      due = handle;
    }
  }
  for (const TimerHandle& handle : closed) OrvYTimerOwner::Unregister(PartOf(handle));

  OrvYWinTimer* timer = PartOf(due);
  if (timer == nullptr) return;
  OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
  OrvYTimerBase* owner = timer->m_pOwner;
  if (owner != nullptr && IsWaitingForFirstTick(*timer)) {
    timer->Stop();
    owner->m_bFirstTickPending = false;
    owner->OnTimer();
  } else {
    timer->Stop();
  }
}

int32_t OrvYGetTimerStatistics(int32_t* pending, int32_t* active) {
  Registry& registry = TheRegistry();
  OrvZSemaphoreXRecursiveLocker registryLocker(&registry.lock, __LINE__, kSourceFile);
  int32_t count = 0;
  int32_t pendingCount = 0;
  int32_t activeCount = 0;
  if (registry.owner.Get() != nullptr) {
    count = static_cast<int32_t>(registry.owner->m_timers.size());
    for (const TimerHandle& handle : registry.owner->m_timers) {
      OrvYWinTimer* timer = PartOf(handle);
      OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
      if (timer->m_lState == OrvYWinTimer::STATE_START_PENDING) {
        ++pendingCount;
      } else if (timer->m_uTimerId != 0) {
        ++activeCount;
      }
    }
  }
  if (pending != nullptr) *pending = pendingCount;
  if (active != nullptr) *active = activeCount;
  return count;
}

OrvZString OrvYGetTimerStatisticsText() {
  int32_t pending = 0;
  const int32_t count = OrvYGetTimerStatistics(&pending, nullptr);
  OrvZString text;
  text.Format("Count=%d, Pending=%d\r\n", count, pending);
  return text;
}
