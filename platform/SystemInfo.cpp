#include "platform/SystemInfo.h"

#include <sched.h>
#include <unistd.h>

void GetSystemInfo(SYSTEM_INFO* info) {
  if (info == nullptr) return;
  long page = sysconf(_SC_PAGESIZE);
  info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096u;
  // Views of mapped files start at multiples of 64 KiB (MapViewOfFile of File.h insists), as on
  // Windows; callers round their offsets down to this.
  info->dwAllocationGranularity = 65536;
  cpu_set_t set;
  CPU_ZERO(&set);
  int count = 0;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) count = CPU_COUNT(&set);
  if (count <= 0) {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    count = online > 0 ? static_cast<int>(online) : 1;
  }
  info->dwNumberOfProcessors = static_cast<DWORD>(count);
}
