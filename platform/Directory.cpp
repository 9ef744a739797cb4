#include "platform/Directory.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

BOOL CreateDirectoryW(const WCHAR* pathName, void* /*securityAttributes*/) {
  std::string native;
  if (!platform::WideToNativePath(pathName, native)) return FALSE;
  if (mkdir(native.c_str(), 0777) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(const WCHAR* pathName) {
  std::string native;
  if (!platform::WideToNativePath(pathName, native)) return FALSE;
  if (rmdir(native.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : platform::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
