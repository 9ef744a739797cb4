// The per-thread message loop as far as timers go: thread timers (SetTimer and KillTimer without a
// window) and the idle pass. The user-interface layer drives it from its message loop; until that
// layer exists, tests drive it by calling PumpMessages with a fake clock installed.
//
// As on Windows, a timer belongs to the thread that set it: only that thread's loop delivers it,
// and only that thread can reset or kill it. A timer fires again every `elapse` ms until killed;
// ticks that were missed while the loop was busy are folded into one delivery. Timer ids are
// unique in the process and never 0. Times come from GetTickCount64 (platform::Clock).
#pragma once

#include "platform/WinTypes.h"

#include <functional>

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Sets a timer of the calling thread that calls `proc` (window null, WM_TIMER, its id, the tick
// count) every `elapse` ms, `elapse` kept within USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. With an
// `id` of a timer of this thread, that timer is reset and keeps its id; otherwise a new id is
// chosen. Answers the id, or 0 when it cannot be set: a window was given (windows come with the
// user-interface layer) or no procedure (a plain WM_TIMER needs a message queue).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);

// Kills the calling thread's timer `id`; FALSE when this thread has no such timer or a window was
// given.
BOOL KillTimer(HWND window, UINT_PTR id);

namespace platform {

// The calling thread's idle handler, run by PumpMessages when it delivered nothing (empty: none).
void SetIdleHandler(std::function<void()> handler);

// One pass of the calling thread's loop: each timer that is due gets one WM_TIMER (in the order of
// their due times); when none was due, the idle handler runs once. Answers the number of timer
// messages delivered. Timer procedures may set and kill timers while the pass runs.
int PumpMessages();

// Milliseconds until the calling thread's next timer is due (0 when one is due now); -1 without
// timers. A loop waits this long for other messages before its next pass.
int64_t MillisecondsToNextTimer();

// Timers the calling thread has set and not killed.
int ThreadTimerCount();

}  // namespace platform
