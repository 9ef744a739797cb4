// Time and waiting for the whole program. Every clock read, sleep and timed wait goes through one
// replaceable Clock, so tests can run time-outs and retry loops without waiting for real time.
#pragma once

#include "platform/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;

  // Monotonic time in nanoseconds since an arbitrary start; never goes backwards.
  virtual uint64_t MonotonicNanoseconds() = 0;

  // Wall-clock time in nanoseconds since 1970-01-01 00:00:00 UTC (what time() counts in seconds).
  // It jumps when the system time is set: for dates written for people, never for intervals.
  virtual int64_t RealtimeNanoseconds() = 0;

  // Blocks the calling thread for about `ms` milliseconds (0 gives up the rest of the time slice).
  virtual void SleepMilliseconds(DWORD ms) = 0;

  // Waits on `cv` (with `lock` held) until `ready()` answers true or `ms` milliseconds have passed;
  // INFINITE waits without a time-out. Answers ready() at the end.
  virtual bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD ms,
                       const std::function<bool()>& ready) = 0;
};

// The clock in use: the system clock unless a test installed another.
Clock& GetClock();

// Installs `clock` (null restores the system clock) and answers the clock installed before.
Clock* SetClock(Clock* clock);

// The system clock (CLOCK_MONOTONIC), also for clocks that forward to it.
Clock& SystemClock();

}  // namespace platform

// Milliseconds of the monotonic clock, cut to 32 bits (wraps after about 49.7 days).
DWORD GetTickCount();
// Milliseconds of the monotonic clock.
ULONGLONG GetTickCount64();
// Nanoseconds of the monotonic clock; the frequency is therefore 1e9.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD ms);
