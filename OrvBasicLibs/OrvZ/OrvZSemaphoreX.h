// The library lock. Nearly every object embeds one by value and takes it through a scoped locker
// that records the holder's source line and file.
//
// A contended take spins, then yields, then sleeps on a pooled wait object in steps of 1 to 100 ms,
// so a lock costs no kernel object until it is contended. The thread that first set up the lock
// settings (the one that loaded the library) is favoured: while it contends, other threads stop
// spinning, and a release wakes it before any other sleeper.
//
// The lock may be released by another thread than the one that took it, which is why it is not
// built on a standard mutex.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXSpin.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>

class OrvZSemaphoreXWaitObject;

// Optional cancel object of the slow stages: answers whether a wait is to end.
class OrvZSemaphoreXCancel {
 public:
  virtual ~OrvZSemaphoreXCancel() = default;
  virtual bool IsWaitCancelled() = 0;
};

// Optional statistics recorder of the slow stages.
class OrvZSemaphoreXStatistics {
 public:
  // From the yield stage: the pass count reached, the yield count and whether the lock was taken.
  void RecordSpin(int32_t passes, int32_t yieldCount, bool taken);
  // From the sleep stage. `value` is added to the matching total only when it is 0 or more.
  void RecordSleep(DWORD threadId, const class OrvZSemaphoreX* lock, DWORD mainThreadId, bool taken, int64_t value);

  OrvZSemaphoreXSpin m_spin;
  int64_t m_llSpinTaken = 0;
  int64_t m_llSpinTakenTries = 0;
  int64_t m_llSpinFailed = 0;
  int64_t m_llSpinFailedTries = 0;
  // [main thread][taken]
  int64_t m_llSleepCount[2][2] = {{0, 0}, {0, 0}};
  int64_t m_llSleepTotal[2][2] = {{0, 0}, {0, 0}};
};

class OrvZSemaphoreX {
 public:
  // Guard words of the holder line while nobody holds the lock, with their marker texts.
  static constexpr int32_t GUARD_NEW = 0x8765432;
  static constexpr int32_t GUARD_UNLOCKED = 0x1234567;
  static constexpr int32_t GUARD_DELETED = static_cast<int32_t>(0x89abcdef);
  static constexpr const char* MARK_NEW = "(NEW)";
  static constexpr const char* MARK_UNLOCKED = "(UNLOCKED)";
  static constexpr const char* MARK_DELETED = "(DELETED)";

  enum NoSpinTag { NoSpin };

  OrvZSemaphoreX();
  // A lock whose contended takes go straight to sleeping (thread pools and their jobs).
  explicit OrvZSemaphoreX(NoSpinTag);
  ~OrvZSemaphoreX();
  OrvZSemaphoreX(const OrvZSemaphoreX&) = delete;
  OrvZSemaphoreX& operator=(const OrvZSemaphoreX&) = delete;

  // Fills the process-wide settings once (main thread, processors, spin and yield counts, fence).
  static int16_t InitGlobal();
  static bool IsMultiProcessor();
  static DWORD GetMainThreadId();

  // Takes the lock; a time-out below 0 waits for ever. Records owner, line and file on success.
  bool Lock(int32_t timeoutMs = -1, int32_t line = 0, const char* file = nullptr) {
    const DWORD thread = GetCurrentThreadId();
    bool taken = OrvZSemaphoreXSpin::Try(m_lLockWord) || LockContended(thread, timeoutMs);
    if (taken) RecordHolder(thread, line, file);
    return taken;
  }
  bool LockWithSpin(DWORD threadId, int32_t timeoutMs, OrvZSemaphoreXCancel* cancel = nullptr,
                    OrvZSemaphoreXStatistics* recorder = nullptr);
  bool LockWithSleep(DWORD threadId, int32_t timeoutMs, OrvZSemaphoreXCancel* cancel = nullptr,
                     OrvZSemaphoreXStatistics* recorder = nullptr);
  // Takes the lock, or one more level of it when the calling thread holds it already.
  void LockRecursive(int32_t line = 0, const char* file = nullptr);

  // One try without waiting; records owner, line and file on success.
  bool TryLock(int32_t line = 0, const char* file = nullptr);
  // One try without waiting: a free lock is taken with recursion 1, a lock this thread holds gets
  // one more level; false when another thread holds it.
  bool TryLockRecursive(int32_t line = 0, const char* file = nullptr);

  void Unlock();
  // Gives back one level; the last level releases the lock. Nothing happens at level 0.
  void UnlockRecursive();

  static void WakeWaiter(OrvZSemaphoreXWaitObject* waitObject);

  // ---- The lock registry ----
  // Two process-wide lists (1 and 2) of locks, read at chosen check points to find locks that a
  // thread took and did not give back (OrvZSemaphoreXCheckUnlockMiss). Each list is a ring through
  // the members' registry links, headed by a lock whose lock word guards the list. A lock is in at
  // most one list; the most recently registered member comes first in a walk.

  // Joins list `listIndex` (1 or 2) with an optional name for the reports (kept as a pointer, so it
  // must outlive the membership). 0 on success; -1 for another index and 0xffff when the lock is
  // already in a list, both changing nothing.
  int16_t ConnectList(int32_t listIndex, const char* name = nullptr);
  // Leaves the lock's list: 0 on success, -1 (without taking any lock) for a lock in no list.
  int16_t DisConnectList();
  // Number of members of list 1 or 2; -1 for another index.
  static int32_t GetListMemberCount(int32_t listIndex);
  // The next member after `start` (null: from the start of the list) that the calling thread holds;
  // null when there is none or the index is not 1 or 2. Each free member is taken and given back
  // for an instant to tell that it is free. Calling it again from each result enumerates them all.
  static OrvZSemaphoreX* SearchLockedSemaphore(int32_t listIndex, OrvZSemaphoreX* start);
  // Number of members the calling thread holds, and in *total (when given) the sum of their
  // recursion counts; 0 and 0 for an index other than 1 or 2.
  static int32_t SearchLockedSemaphoreCnt(int32_t listIndex, int32_t* total);

  int32_t GetRecursionCount() const { return m_lRecursionCount.load(std::memory_order_relaxed); }
  DWORD GetOwnerThreadId() const { return m_dwOwnerThreadId.load(std::memory_order_relaxed); }
  int32_t GetHolderLine() const { return m_lHolderLine.load(std::memory_order_relaxed); }
  const char* GetHolderFile() const { return m_pszHolderFile.load(std::memory_order_relaxed); }
  const char* GetRegistryName() const { return m_pszRegName; }

  // Pool bucket of a thread's wait objects.
  static uint32_t WaitBucketOf(DWORD threadId);

  // The fields are public: memory dumps and the lock diagnostics read them without synchronisation.
  std::atomic<int32_t> m_lLockWord{0};
  std::atomic<DWORD> m_dwOwnerThreadId{0};
  std::atomic<int32_t> m_lRecursionCount{0};
  std::atomic<int32_t> m_lHolderLine{GUARD_NEW};
  std::atomic<const char*> m_pszHolderFile{MARK_NEW};
  OrvZSemaphoreXSpin m_spinWaiters;  // guards the four waiter fields below
  std::atomic<OrvZSemaphoreXWaitObject*> m_pMainWaitObject{nullptr};
  std::atomic<int32_t> m_lMainWaiters{0};
  std::atomic<OrvZSemaphoreXWaitObject*> m_pOtherWaitObject{nullptr};
  std::atomic<int32_t> m_lOtherWaiters{0};
  std::atomic<uint8_t> m_bMainContending{0};
  int32_t m_lSpinCount = 0;
  int32_t m_lYieldCount = 0;
  DWORD m_dwMainThreadId = 0;
  OrvZSemaphoreX* m_pRegNext = this;
  OrvZSemaphoreX* m_pRegPrev = this;
  int32_t m_lRegListIndex = 0;
  const char* m_pszRegName = nullptr;

 private:
  bool WaitersQueued() const {
    return m_lOtherWaiters.load(std::memory_order_relaxed) > 0 || m_lMainWaiters.load(std::memory_order_relaxed) > 0;
  }
  void RecordHolder(DWORD thread, int32_t line, const char* file) {
    m_dwOwnerThreadId.store(thread, std::memory_order_relaxed);
    m_lHolderLine.store(line, std::memory_order_relaxed);
    m_pszHolderFile.store(file, std::memory_order_relaxed);
  }
  // The contended part of a take: main-thread flag, inline spinning, then the slow stages.
  bool LockContended(DWORD thread, int32_t timeoutMs);
  void Construct();
};
