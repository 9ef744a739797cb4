// The Windows timer-resolution calls. Windows sleeps and timers tick at a coarse period unless a
// program asks for a finer one; Linux sleeps and waits are already precise to well under a
// millisecond, so there is nothing to switch. What stays is the bookkeeping Windows does: every
// timeBeginPeriod must be matched by a timeEndPeriod with the same period, and an end without a
// matching begin fails, so code that pairs them wrongly is caught here as it would be there.
#pragma once

#include "platform/WinTypes.h"

using MMRESULT = UINT;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;  // TIMERR_BASE + 1

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};

// Smallest and largest period in milliseconds (1 and 1,000,000). TIMERR_NOCANDO for a null record
// or a size other than sizeof(TIMECAPS).
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
// Records one request for `period` ms; TIMERR_NOCANDO outside the caps' range.
MMRESULT timeBeginPeriod(UINT period);
// Ends one request for `period` ms; TIMERR_NOCANDO when none is in force for that period.
MMRESULT timeEndPeriod(UINT period);

namespace platform {
// Requests in force for `period` (for diagnostics and tests).
int TimerPeriodRequests(UINT period);
}  // namespace platform
