// Free and total space of the file system that holds a path.
#pragma once

#include "platform/WinTypes.h"

struct ULARGE_INTEGER {
  ULONGLONG QuadPart;
};

// Bytes available to the calling user, total bytes and free bytes; each output may be null.
BOOL GetDiskFreeSpaceExW(const WCHAR* directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes);
