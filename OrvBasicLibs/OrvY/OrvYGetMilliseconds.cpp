#include "OrvBasicLibs/OrvY/OrvYGetMilliseconds.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "platform/Clock.h"

int32_t OrvYGetMilliseconds() {
  LARGE_INTEGER counter{};
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  if (frequency <= 0 || !QueryPerformanceCounter(&counter)) return static_cast<int32_t>(GetTickCount());
  return static_cast<int32_t>(static_cast<uint64_t>(counter.QuadPart) /
                              static_cast<uint64_t>(frequency / 1000 > 0 ? frequency / 1000 : 1));
}
