#include "platform/FileAttributes.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

DWORD FileAttributesFromStatus(const struct stat& status, const char* name, bool isLink) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((status.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  if (name != nullptr && name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  }
  if (isLink) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool StatusFollowingLinks(const char* native, struct stat& status, bool& isLink) {
  isLink = false;
  struct stat own;
  if (lstat(native, &own) != 0) return false;
  isLink = S_ISLNK(own.st_mode);
  if (isLink && stat(native, &status) == 0) return true;
  status = own;
  return true;
}

}  // namespace platform

namespace {

// The last component of a path, a trailing separator ignored ("dir/.x/" names ".x").
std::string LastComponent(std::string native) {
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  const size_t slash = native.rfind('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

}  // namespace

DWORD GetFileAttributesW(const WCHAR* path) {
  std::string native;
  if (!platform::WideToNativePath(path, native)) return INVALID_FILE_ATTRIBUTES;
  struct stat status;
  bool isLink = false;
  if (!platform::StatusFollowingLinks(native.c_str(), status, isLink)) {
    platform::SetLastErrorFromErrno(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string name = LastComponent(native);
  return platform::FileAttributesFromStatus(status, name.c_str(), isLink);
}

BOOL SetFileAttributesW(const WCHAR* path, DWORD attributes) {
  std::string native;
  if (!platform::WideToNativePath(path, native)) return FALSE;
  struct stat status;
  if (stat(native.c_str(), &status) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  mode_t mode = status.st_mode & 07777;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  if (mode != (status.st_mode & 07777) && chmod(native.c_str(), mode) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
