#include "platform/CrtWideFile.h"

#include "platform/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int _wstat64(const WCHAR* path, struct _stat64* buffer) {
  std::string native;
  if (!platform::WideToNativePath(path, native)) {
    errno = EINVAL;
    return -1;
  }
  struct stat status;
  if (stat(native.c_str(), &status) != 0) return -1;
  if (buffer != nullptr) {
    buffer->st_dev = static_cast<uint32_t>(status.st_dev);
    buffer->st_ino = status.st_ino;
    buffer->st_mode = static_cast<uint16_t>((S_ISDIR(status.st_mode) ? _S_IFDIR : _S_IFREG) | (status.st_mode & 0777));
    buffer->st_nlink = static_cast<int16_t>(status.st_nlink);
    buffer->st_size = status.st_size;
    buffer->st_atime64 = status.st_atim.tv_sec;
    buffer->st_mtime64 = status.st_mtim.tv_sec;
    buffer->st_ctime64 = status.st_ctim.tv_sec;
  }
  return 0;
}

int _wremove(const WCHAR* path) {
  std::string native;
  if (!platform::WideToNativePath(path, native)) {
    errno = EINVAL;
    return -1;
  }
  struct stat status;
  if (lstat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EACCES;
    return -1;
  }
  return unlink(native.c_str());
}
