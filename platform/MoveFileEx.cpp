#include "platform/MoveFileEx.h"

#include "platform/File.h"
#include "platform/FileError.h"
#include "platform/LastError.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

BOOL FailWithErrno() {
  platform::SetLastErrorFromErrno(errno);
  return FALSE;
}

// fsync of the file or folder `name`; false with errno set.
bool Sync(const std::string& name, int flags) {
  int fd;
  do {
    fd = open(name.c_str(), flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  errno = error;
  return synced;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

BOOL MoveFileExW(const WCHAR* existingName, const WCHAR* newName, DWORD flags) {
  if ((flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string from;
  std::string to;
  if (!platform::WideToNativePath(existingName, from) || !platform::WideToNativePath(newName, to)) return FALSE;
  const bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
  if (writeThrough && !Sync(from, O_RDONLY)) return FailWithErrno();
  if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return FailWithErrno();
  } else if (!MoveFileW(existingName, newName)) {
    return FALSE;
  }
  if (writeThrough && !Sync(FolderOf(to), O_RDONLY | O_DIRECTORY)) return FailWithErrno();
  return TRUE;
}
