#include "OrvBasicLibs/OrvZ/OrvZBase.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Clock.h"
#include "platform/Threads.h"

uint64_t OrvZBase::GetTickCount() {
  static OrvZSemaphoreX lock;
  static uint64_t last = 0;
  static uint64_t total = 0;
  OrvZSemaphoreXLocker locker(&lock, 411, "OrvBasicLibs/OrvZ/OrvZBase");
  // The 64-bit tick does not wrap after 49.7 days as the 32-bit one does, so the total advances by
  // the real elapsed time. The first call answers the current tick.
  const uint64_t now = GetTickCount64();
  if (now >= last) total += now - last;
  last = now;
  return total;
}

void OrvZSleep(uint32_t ms) {
  YieldProcessor();
  Sleep(ms);
}

void OrvZSleepOrYield(uint32_t ms) {
  if (ms != 0) {
    Sleep(ms);
  } else {
    SwitchToThread();
  }
}
