// The part of the Windows system information that the program reads.
#pragma once

#include "platform/WinTypes.h"

struct SYSTEM_INFO {
  DWORD dwPageSize;
  DWORD dwNumberOfProcessors;
  DWORD dwAllocationGranularity;
};

// Processors this process may run on (its affinity mask), page size and mapping granularity.
void GetSystemInfo(SYSTEM_INFO* info);
