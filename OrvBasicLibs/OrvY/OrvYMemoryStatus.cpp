#include "OrvBasicLibs/OrvY/OrvYMemoryStatus.h"

#include "platform/SystemFacts.h"

#include <algorithm>

namespace {

platform::PhysicalMemory Memory() {
  platform::PhysicalMemory memory;
  platform::GetPhysicalMemory(&memory);
  return memory;
}

uint64_t Capped(uint64_t bytes) { return std::min(bytes, ORVY_MEMORY_CAP); }

}  // namespace

bool OrvYIsNT() { return true; }

int32_t OrvYGetMemoryStatus() { return static_cast<int32_t>(Capped(Memory().availableBytes)); }

uint64_t OrvYGetAvailPhysMemory() { return Memory().availableBytes; }

uint64_t OrvYGetTotalPhysMemoryCapped() { return Capped(Memory().totalBytes); }

uint64_t OrvYGetTotalPhysicalMemory() { return Memory().totalBytes; }

int32_t OrvYSetWorkingSetSize(int32_t /*minimum*/, int32_t /*maximum*/) { return ORVY_WORKING_SET_FAILED; }
