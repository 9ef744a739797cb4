// Memory figures of the machine for sizing caches and for the start-up check of the installed
// memory, from platform::GetPhysicalMemory (physical memory capped by the process's cgroup limit).
//
// The capped forms never exceed 0x7D000000 bytes (2,097,152,000): their users keep sizes in signed
// 32-bit values.
#pragma once

#include <cstdint>

inline constexpr uint64_t ORVY_MEMORY_CAP = 0x7D000000;
// Status of a working-set change that failed.
inline constexpr int32_t ORVY_WORKING_SET_FAILED = -21000;

// True on systems of the NT family, which every current system is taken to be: the queries here
// take that family's branch (the available memory is reported as the system gives it).
bool OrvYIsNT();

// Available physical memory in bytes, capped.
int32_t OrvYGetMemoryStatus();
// Available physical memory in bytes (not capped).
uint64_t OrvYGetAvailPhysMemory();
// Total physical memory in bytes, capped.
uint64_t OrvYGetTotalPhysMemoryCapped();
// Total physical memory in bytes (not capped): what the start-up check compares with its minimum.
uint64_t OrvYGetTotalPhysicalMemory();

// Sets the process's working-set bounds (a negative maximum: the capped total memory). Linux has
// no working-set bounds to set, so this always reports ORVY_WORKING_SET_FAILED.
int32_t OrvYSetWorkingSetSize(int32_t minimum, int32_t maximum);
