#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include "OrvBasicLibs/OrvZ/OrvZCPU.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXWaitObject.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZSemaphoreX";

// Process-wide settings. Constant-initialised, so that locks built during static initialisation in
// any order find them valid.
struct Settings {
  std::atomic<bool> initialised{false};
  std::atomic<DWORD> mainThreadId{0};
  std::atomic<bool> multiProcessor{false};
  std::atomic<int32_t> spinCount{0};
  std::atomic<int32_t> yieldCount{0};
};
constinit Settings g_settings;

void ReportWaiterCount(bool ok, int line) {
  if (!ok) OrvZDebug::Assert(0, kSourceFile, line, nullptr, true, 0, nullptr, "OrvZSemaphoreX::LockWithSleep");
}

}  // namespace

void OrvZSemaphoreXStatistics::RecordSpin(int32_t passes, int32_t /*yieldCount*/, bool taken) {
  m_spin.Lock();
  if (taken) {
    ++m_llSpinTaken;
    m_llSpinTakenTries += passes;
  } else {
    ++m_llSpinFailed;
    m_llSpinFailedTries += passes;
  }
  m_spin.Unlock();
}

void OrvZSemaphoreXStatistics::RecordSleep(DWORD threadId, const OrvZSemaphoreX* /*lock*/, DWORD mainThreadId,
                                           bool taken, int64_t value) {
  const int isMain = threadId == mainThreadId ? 1 : 0;
  const int wasTaken = taken ? 1 : 0;
  m_spin.Lock();
  ++m_llSleepCount[isMain][wasTaken];
  if (value >= 0) m_llSleepTotal[isMain][wasTaken] += value;
  m_spin.Unlock();
}

int16_t OrvZSemaphoreX::InitGlobal() {
  if (g_settings.initialised.load(std::memory_order_acquire)) return 0;
  g_settings.mainThreadId.store(GetCurrentThreadId(), std::memory_order_relaxed);
  const bool multi = OrvZCPUGetProcessorCount() > 1;
  g_settings.multiProcessor.store(multi, std::memory_order_relaxed);
  g_settings.spinCount.store(multi ? 1000 : 0, std::memory_order_relaxed);
  g_settings.yieldCount.store(multi ? 50 : 0, std::memory_order_relaxed);
  // The release fence of the original design is the release ordering of the unlocking exchange;
  // the SSE2 flag is still settled here, by its first user.
  OrvZSSE2();
  g_settings.initialised.store(true, std::memory_order_release);
  return 0;
}

bool OrvZSemaphoreX::IsMultiProcessor() {
  InitGlobal();
  return g_settings.multiProcessor.load(std::memory_order_relaxed);
}

DWORD OrvZSemaphoreX::GetMainThreadId() {
  InitGlobal();
  return g_settings.mainThreadId.load(std::memory_order_relaxed);
}

void OrvZSemaphoreX::Construct() {
  InitGlobal();
  m_lSpinCount = g_settings.spinCount.load(std::memory_order_relaxed);
  m_lYieldCount = g_settings.yieldCount.load(std::memory_order_relaxed);
  m_dwMainThreadId = g_settings.mainThreadId.load(std::memory_order_relaxed);
}

OrvZSemaphoreX::OrvZSemaphoreX() { Construct(); }

OrvZSemaphoreX::OrvZSemaphoreX(NoSpinTag) {
  Construct();
  m_lSpinCount = 0;
  m_lYieldCount = 0;
}

OrvZSemaphoreX::~OrvZSemaphoreX() {
  // A registered lock leaves its list first (a lock in no list returns at once). Until then a walk
  // of the list may probe it, taking it for an instant: that would make it look held below and
  // overwrite the deleted marker.
  DisConnectList();
#ifndef NDEBUG
  // Destroying a lock that is held or waited for leaves its holder and sleepers with freed memory.
  const bool busy = m_lLockWord.load(std::memory_order_relaxed) != 0 || WaitersQueued();
  if (busy) {
    OrvZDebug::Assert(0, kSourceFile, __LINE__, "OrvZSemaphoreX::~OrvZSemaphoreX() : the lock is held or waited for.",
                      false, 0, nullptr, "OrvZSemaphoreX::~OrvZSemaphoreX");
  }
#endif
  m_lHolderLine.store(GUARD_DELETED, std::memory_order_relaxed);
  m_pszHolderFile.store(MARK_DELETED, std::memory_order_relaxed);
}

// ---- The lock registry ----

namespace {

// Heads 1 and 2 head the two lists (head 0 is never used); the member counts change only under
// their head's lock and are read without it. Never destroyed: locks of static objects leave their
// list in their destructors during exit.
struct Registry {
  OrvZSemaphoreX heads[3];
  std::atomic<int32_t> members[3] = {0, 0, 0};
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

bool IsListIndex(int32_t listIndex) { return listIndex == 1 || listIndex == 2; }

// Broken links mean that memory was overwritten: the operation is abandoned and the list left as
// it is for whoever looks at it.
void ReportBrokenList(const char* message, const char* function, int line) {
  OrvZDebug::Assert(0, kSourceFile, line, message, true, 0, message, function);
}

// Calls visit(member) for each member after `start` (the head when null) that the calling thread
// holds, until the walk is back at the head or visit answers false. Free members are taken and
// given back at once; a member whose lock word is neither 0 nor 1 counts as held (the try reports
// it).
template <class Visit>
void WalkHeldMembers(int32_t listIndex, OrvZSemaphoreX* start, Visit visit) {
  Registry& registry = TheRegistry();
  OrvZSemaphoreX& head = registry.heads[listIndex];
  head.Lock(-1, 0, nullptr);
  OrvZSemaphoreX* const from = start != nullptr ? start : &head;
  // A start lock of another list (or of none) has nothing after it in this list.
  if (from == &head || from->m_lRegListIndex == listIndex) {
    const DWORD self = GetCurrentThreadId();
    const int32_t members = registry.members[listIndex].load(std::memory_order_relaxed);
    int32_t steps = 0;
    for (OrvZSemaphoreX* member = from->m_pRegNext; member != &head && member != from; member = member->m_pRegNext) {
      // More steps than members: a ring that does not lead back to the head.
      if (member->m_pRegPrev->m_pRegNext != member || ++steps > members) {
        ReportBrokenList("OrvZSemaphoreX::SearchLockedSemaphore() : Fatal Error !!!",
                         "OrvZSemaphoreX::SearchLockedSemaphore", __LINE__);
        break;
      }
      if (member->TryLock(0, nullptr)) {
        member->Unlock();
        continue;
      }
      if (member->GetOwnerThreadId() == self && !visit(member)) break;
    }
  }
  head.Unlock();
}

}  // namespace

int16_t OrvZSemaphoreX::ConnectList(int32_t listIndex, const char* name) {
  if (!IsListIndex(listIndex)) return -1;
  Registry& registry = TheRegistry();
  OrvZSemaphoreX& head = registry.heads[listIndex];
  head.Lock(-1, 0, nullptr);
  int16_t result = static_cast<int16_t>(0xffff);
  if (m_pRegNext == this && m_pRegPrev == this) {
    if (head.m_pRegNext->m_pRegPrev != &head) {
      ReportBrokenList("OrvZSemaphoreX::ConnectList() : Fatal Error !!!", "OrvZSemaphoreX::ConnectList", __LINE__);
    } else {
      m_lRegListIndex = listIndex;
      m_pszRegName = name;
      m_pRegNext = head.m_pRegNext;
      m_pRegPrev = &head;
      head.m_pRegNext->m_pRegPrev = this;
      head.m_pRegNext = this;
      registry.members[listIndex].fetch_add(1, std::memory_order_relaxed);
      result = 0;
    }
  }
  head.Unlock();
  return result;
}

int16_t OrvZSemaphoreX::DisConnectList() {
  // The common case, a lock that never joined a list, takes no lock at all.
  const int32_t listIndex = m_lRegListIndex;
  if (!IsListIndex(listIndex)) return -1;
  Registry& registry = TheRegistry();
  OrvZSemaphoreX& head = registry.heads[listIndex];
  head.Lock(-1, 0, nullptr);
  int16_t result = static_cast<int16_t>(0xffff);
  if (m_pRegNext != this || m_pRegPrev != this) {
    if (m_pRegPrev->m_pRegNext != this || m_pRegNext->m_pRegPrev != this) {
      ReportBrokenList("OrvZSemaphoreX::DisConnectList() : Fatal Error !!!", "OrvZSemaphoreX::DisConnectList",
                       __LINE__);
    } else {
      m_pRegPrev->m_pRegNext = m_pRegNext;
      m_pRegNext->m_pRegPrev = m_pRegPrev;
      m_pRegNext = this;
      m_pRegPrev = this;
      registry.members[listIndex].fetch_sub(1, std::memory_order_relaxed);
      m_lRegListIndex = 0;
      m_pszRegName = nullptr;
      result = 0;
    }
  }
  head.Unlock();
  return result;
}

int32_t OrvZSemaphoreX::GetListMemberCount(int32_t listIndex) {
  if (!IsListIndex(listIndex)) return -1;
  return TheRegistry().members[listIndex].load(std::memory_order_relaxed);
}

OrvZSemaphoreX* OrvZSemaphoreX::SearchLockedSemaphore(int32_t listIndex, OrvZSemaphoreX* start) {
  if (!IsListIndex(listIndex)) return nullptr;
  OrvZSemaphoreX* found = nullptr;
  WalkHeldMembers(listIndex, start, [&](OrvZSemaphoreX* member) {
    found = member;
    return false;
  });
  return found;
}

int32_t OrvZSemaphoreX::SearchLockedSemaphoreCnt(int32_t listIndex, int32_t* total) {
  int32_t count = 0;
  int32_t recursion = 0;
  if (IsListIndex(listIndex)) {
    WalkHeldMembers(listIndex, nullptr, [&](OrvZSemaphoreX* member) {
      ++count;
      recursion += member->GetRecursionCount();
      return true;
    });
  }
  if (total != nullptr) *total = recursion;
  return count;
}

bool OrvZSemaphoreX::LockContended(DWORD thread, int32_t timeoutMs) {
  const bool isMain = thread == m_dwMainThreadId;
  if (isMain) m_bMainContending.store(1, std::memory_order_relaxed);
  bool taken = OrvZSemaphoreXSpin::Try(m_lLockWord);
  if (!taken && m_lSpinCount > 0 && (isMain || m_bMainContending.load(std::memory_order_relaxed) == 0)) {
    for (int32_t i = 0; i < m_lSpinCount; ++i) {
      if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
        taken = true;
        break;
      }
      if (WaitersQueued()) break;  // sleepers are queued: spinning would jump the queue
    }
  }
  if (!taken) taken = LockWithSpin(thread, timeoutMs, nullptr, nullptr);
  if (isMain) m_bMainContending.store(0, std::memory_order_relaxed);
  return taken;
}

bool OrvZSemaphoreX::LockWithSpin(DWORD threadId, int32_t timeoutMs, OrvZSemaphoreXCancel* cancel,
                                  OrvZSemaphoreXStatistics* recorder) {
  if (OrvZSemaphoreXSpin::Try(m_lLockWord)) return true;
  const int32_t passes = m_lYieldCount;
  if (passes > 0) {
    bool taken = false;
    int32_t i = 0;
    for (; i < passes; ++i) {
      if (m_bMainContending.load(std::memory_order_relaxed) != 0 && threadId != m_dwMainThreadId) {
        SwitchToThread();  // give way to the main thread without even trying
        continue;
      }
      if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
        taken = true;
        break;
      }
      if (SwitchToThread()) continue;
      // Nothing else was ready to run: spin a little.
      for (int k = 0; k < 100; ++k) {
        if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
          taken = true;
          break;
        }
        if (WaitersQueued()) break;
      }
      if (taken) break;
    }
    if (recorder != nullptr) recorder->RecordSpin(i, passes, taken);
    if (taken) return true;
  }
  return LockWithSleep(threadId, timeoutMs, cancel, recorder);
}

uint32_t OrvZSemaphoreX::WaitBucketOf(DWORD threadId) {
  const uint32_t a = threadId ^ (threadId >> 4);
  const uint32_t b = a ^ (a >> 8);
  const uint32_t c = b ^ (b >> 16);
  return c & 15u;
}

bool OrvZSemaphoreX::LockWithSleep(DWORD threadId, int32_t timeoutMs, OrvZSemaphoreXCancel* cancel,
                                   OrvZSemaphoreXStatistics* recorder) {
  if (OrvZSemaphoreXSpin::Try(m_lLockWord)) return true;
  const uint32_t bucket = WaitBucketOf(threadId);
  const bool isMain = threadId == m_dwMainThreadId;
  std::atomic<OrvZSemaphoreXWaitObject*>& slot = isMain ? m_pMainWaitObject : m_pOtherWaitObject;
  std::atomic<int32_t>& waiters = isMain ? m_lMainWaiters : m_lOtherWaiters;

  // Register as a sleeper of this thread's class; the first one brings the class's wait object.
  m_spinWaiters.Lock();
  OrvZSemaphoreXWaitObject* waitObject = slot.load(std::memory_order_relaxed);
  if (waitObject == nullptr) {
    ReportWaiterCount(waiters.load(std::memory_order_relaxed) == 0, __LINE__);
    waitObject = OrvZSemaphoreXWaitPool::Take(bucket);
    // Release: a releaser reads the slot without the registration lock and signals the object.
    slot.store(waitObject, std::memory_order_release);
  }
  if (waitObject != nullptr) {
    const int32_t count = waiters.fetch_add(1, std::memory_order_relaxed) + 1;
    ReportWaiterCount(count > 0, __LINE__);
  }
  m_spinWaiters.Unlock();

  // Without a wait object (memory is short) the sleeper polls in 1 ms sleeps instead.
  const int32_t longestStep = (cancel != nullptr || waitObject == nullptr) ? 1 : 100;
  int32_t step = 1;
  int32_t waited = 0;
  bool taken = false;
  for (;;) {
    if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
      taken = true;
      break;
    }
    if (waitObject != nullptr) {
      waitObject->Wait(static_cast<DWORD>(step));
    } else {
      Sleep(static_cast<DWORD>(step));
    }
    if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
      taken = true;
      break;
    }
    waited += step;
    if (timeoutMs >= 0 && waited >= timeoutMs) break;
    if (cancel != nullptr && cancel->IsWaitCancelled()) break;
    step = std::min(step + 1, longestStep);
    if (timeoutMs >= 0) step = std::min(step, timeoutMs - waited);
  }

  if (waitObject != nullptr) {
    OrvZSemaphoreXWaitObject* detached = nullptr;
    m_spinWaiters.Lock();
    const int32_t before = waiters.load(std::memory_order_relaxed);
    ReportWaiterCount(before > 0, __LINE__);
    const int32_t after = before - 1;
    waiters.store(after, std::memory_order_relaxed);
    if (after <= 0) {
      // The last sleeper of the class takes the wait object back to the pool.
      detached = slot.exchange(nullptr, std::memory_order_relaxed);
    }
    m_spinWaiters.Unlock();
    if (detached != nullptr) OrvZSemaphoreXWaitPool::Return(bucket, detached);
  }

  if (recorder != nullptr) recorder->RecordSleep(threadId, this, m_dwMainThreadId, taken, -1);
  return taken;
}

void OrvZSemaphoreX::LockRecursive(int32_t line, const char* file) {
  const DWORD thread = GetCurrentThreadId();
  if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
    RecordHolder(thread, line, file);
    m_lRecursionCount.store(1, std::memory_order_relaxed);
    return;
  }
  if (m_dwOwnerThreadId.load(std::memory_order_relaxed) == thread) {
    m_lRecursionCount.fetch_add(1, std::memory_order_relaxed);  // line and file stay the first taker's
    return;
  }
  LockContended(thread, -1);
  RecordHolder(thread, line, file);
  m_lRecursionCount.store(1, std::memory_order_relaxed);
}

bool OrvZSemaphoreX::TryLock(int32_t line, const char* file) {
  if (!OrvZSemaphoreXSpin::Try(m_lLockWord)) return false;
  RecordHolder(GetCurrentThreadId(), line, file);
  return true;
}

bool OrvZSemaphoreX::TryLockRecursive(int32_t line, const char* file) {
  const DWORD thread = GetCurrentThreadId();
  if (OrvZSemaphoreXSpin::Try(m_lLockWord)) {
    RecordHolder(thread, line, file);
    m_lRecursionCount.store(1, std::memory_order_relaxed);
    return true;
  }
  if (m_dwOwnerThreadId.load(std::memory_order_relaxed) == thread) {
    m_lRecursionCount.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  return false;
}

void OrvZSemaphoreX::Unlock() {
  m_lHolderLine.store(GUARD_UNLOCKED, std::memory_order_relaxed);
  m_pszHolderFile.store(MARK_UNLOCKED, std::memory_order_relaxed);
  m_dwOwnerThreadId.store(0, std::memory_order_relaxed);
  // The main thread's sleeper is woken first. The pointers are read without the registration lock:
  // a wake-up may reach a wait object that was just returned to the pool, whose next user then
  // wakes once early and tries again. Wait objects are never freed, so this is safe.
  OrvZSemaphoreXWaitObject* waitObject = m_pMainWaitObject.load(std::memory_order_acquire);
  if (waitObject == nullptr) waitObject = m_pOtherWaitObject.load(std::memory_order_acquire);
  // The release ordering of the exchange is the store fence of the release.
  m_lLockWord.exchange(0, std::memory_order_release);
  if (waitObject != nullptr) WakeWaiter(waitObject);
}

void OrvZSemaphoreX::UnlockRecursive() {
  const int32_t count = m_lRecursionCount.load(std::memory_order_relaxed);
  if (count <= 0) return;
  m_lRecursionCount.store(count - 1, std::memory_order_relaxed);
  if (count == 1) Unlock();
}

void OrvZSemaphoreX::WakeWaiter(OrvZSemaphoreXWaitObject* waitObject) {
  if (waitObject != nullptr) waitObject->Signal();
}
