// The process-wide registry of timers and the timer thread's side of the timers: the loop timer
// procedure, the idle pass and the statistics.
//
// The registry holds references to the registered parts of the timers (OrvYWinTimer) in ascending
// order of their addresses, so that a part is found by binary search. It is created by the first
// registration and deleted when its last timer leaves. One process-wide timer lock (taken
// recursively) guards it; a timer's own lock is taken inside the timer lock where both are needed,
// and the timer thread keeps the timer lock while it delivers a tick, so that a callback that closes
// its timer takes the locks in the same order.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class OrvYWinTimer;

class OrvYTimerOwner {
 public:
  // Adds the part (once) to the registry, creating the registry when missing.
  static void Register(OrvYWinTimer* timer);
  // Takes the part out of the registry; the registry goes with its last part.
  static void Unregister(OrvYWinTimer* timer);
  // True on the recorded timer thread.
  static bool IsTimerThread();
  // Whether the registry exists (it does while a timer is registered).
  static bool HasRegistry();
  static OrvZSemaphoreX& TimerLock();

  // Registered parts, ordered by address.
  std::vector<OrvZObjContainer<OrvYWinTimer>> m_timers;
};

// Records the calling thread as the timer thread and answers its id. The engine interface calls it
// on the user-interface thread at start-up.
DWORD OrvYSetTimerThread();

// The idle pass, called by the application's idle handlers on the timer thread (elsewhere it does
// nothing): sets the loop timers of timers started from other threads (for the time they have
// left, at least 1 ms), kills those whose kill was parked, drops closed timers from the registry,
// and delivers at most one due one-shot timer (the last in registry order).
void OrvYProcessTimersOnIdle();

// The loop timer procedure of every timer.
void OrvYTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

// Number of registered timers; in `pending` (when given) those waiting for the idle pass to start
// them, in `active` (when given) the others that hold a loop timer.
int32_t OrvYGetTimerStatistics(int32_t* pending, int32_t* active);
// The statistics as the diagnostic report shows them: "Count=%d, Pending=%d\r\n".
OrvZString OrvYGetTimerStatisticsText();
