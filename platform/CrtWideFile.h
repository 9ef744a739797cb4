// The wide file functions of the C run-time that the program calls: status and removal by wide
// path. The C library of this system owns the names st_atime, st_mtime and st_ctime (as macros),
// so the times of the status record carry a "64" suffix here.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

inline constexpr uint16_t _S_IFDIR = 0x4000;
inline constexpr uint16_t _S_IFREG = 0x8000;

struct _stat64 {
  uint32_t st_dev;
  uint64_t st_ino;
  uint16_t st_mode;  // _S_IFDIR or _S_IFREG and the permission bits
  int16_t st_nlink;
  int64_t st_size;
  int64_t st_atime64;  // seconds since 1970-01-01 UTC
  int64_t st_mtime64;
  int64_t st_ctime64;
};

// 0 and the status of the path (links followed), or -1 with errno set. No length limit.
int _wstat64(const WCHAR* path, struct _stat64* buffer);

// Removes a file (not a directory: -1 with errno EACCES, as the Windows run-time reports it); 0 on
// success, -1 with errno set.
int _wremove(const WCHAR* path);
