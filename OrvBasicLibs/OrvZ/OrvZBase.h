// Process-wide low-level services of the library: the 64-bit millisecond clock and the sleeps that
// the library's waiting loops use.
#pragma once

#include <cstdint>

class OrvZBase {
 public:
  // Milliseconds since an arbitrary start; never goes backwards for the life of the process.
  static uint64_t GetTickCount();
};

// One processor pause, then a sleep of `ms` milliseconds.
void OrvZSleep(uint32_t ms);
// A sleep of `ms` milliseconds, or a yield to another ready thread when `ms` is 0.
void OrvZSleepOrYield(uint32_t ms);
