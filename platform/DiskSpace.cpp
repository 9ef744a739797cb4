#include "platform/DiskSpace.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <string>

BOOL GetDiskFreeSpaceExW(const WCHAR* directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
  std::string native;
  if (!platform::WideToNativePath(directoryName, native)) return FALSE;
  struct statvfs status;
  if (statvfs(native.c_str(), &status) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  const ULONGLONG unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
  if (freeBytesAvailableToCaller != nullptr) freeBytesAvailableToCaller->QuadPart = unit * status.f_bavail;
  if (totalNumberOfBytes != nullptr) totalNumberOfBytes->QuadPart = unit * status.f_blocks;
  if (totalNumberOfFreeBytes != nullptr) totalNumberOfFreeBytes->QuadPart = unit * status.f_bfree;
  return TRUE;
}
