// The performance counter's frequency and the process-wide profiling switch.
//
// Timing code reads the performance counter (QueryPerformanceCounter) at the start and the end of
// a step and turns the difference into time with the counter's frequency. The frequency never
// changes while the process runs, so every user shares one cached value instead of asking the
// system each time.
//
// The profiling switch decides whether the measured stages of the engine time themselves at all:
// off at start, so that an ordinary run pays one flag read per stage; the application turns it on
// at start-up from its debug settings. It is read from every worker thread, hence atomic.
#pragma once

#include <cstdint>

// Ticks per second of the performance counter (0 when the system cannot tell).
int64_t OrvYGetPerformanceFrequency();

// The frequency kept in one process-wide variable, fetched with OrvYGetPerformanceFrequency while
// that variable is still 0. Shared by the stage timers and the profiler report.
int64_t OrvYGetCachedPerformanceFrequency();

// Sets the process-wide profiling switch (non-zero: on).
void OrvYSetPerformanceProfiling(uint8_t on);

// Whether the profiling switch is on.
bool OrvYIsPerformanceProfiling();
