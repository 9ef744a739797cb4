// Scheduling and naming of threads other code refers to by their kernel id (GetCurrentThreadId):
// priorities, the ideal processor and debugger names.
//
// Priorities are the Windows thread priorities. Linux schedules ordinary threads by their nice
// value, which is a per-thread setting, so a priority becomes a nice value relative to the nice
// value the process started with: normal keeps it, lower priorities add to it, higher ones take
// from it. Lowering is always allowed; raising above the start value needs the right to do so
// (CAP_SYS_NICE or RLIMIT_NICE) and otherwise fails, as a best-effort setting may.
//
// Linux has no ideal-processor hint (only hard affinity, which would forbid the other processors),
// so the ideal-processor calls report the Windows failure value and change nothing.
#pragma once

#include "platform/WinTypes.h"

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// The highest processor number SetThreadIdealProcessor takes; passing it asks without changing.
inline constexpr DWORD MAXIMUM_PROCESSORS = 64;

namespace platform {

// Sets the priority of the thread with kernel id `threadId` (one of the THREAD_PRIORITY_ values;
// any other value is refused). FALSE when the thread does not exist, the value is not one of the
// table or the system refused the change.
BOOL SetThreadPriority(DWORD threadId, int priority);

// The priority of the thread with kernel id `threadId`: the table value whose nice value is the
// nearest to the thread's; THREAD_PRIORITY_ERROR_RETURN when the thread cannot be asked.
int GetThreadPriority(DWORD threadId);

// The nice value that `priority` stands for in this process (the start value for normal).
int NiceValueOfPriority(int priority);

// Names the thread with kernel id `threadId` for debuggers and process lists, cut as
// SetCurrentThreadName cuts (ThreadStart.h). False when the thread cannot be named.
bool SetThreadNameById(DWORD threadId, const char* name);

}  // namespace platform

// Windows SetThreadIdealProcessor for the calling thread: always (DWORD)-1, see above.
DWORD SetThreadIdealProcessor(DWORD idealProcessor);
