#include "platform/ShellPath.h"

#include "platform/NativePath.h"

#include <sys/stat.h>

#include <string>

namespace {

template <class Char>
const Char* FindFileName(const Char* path) {
  if (path == nullptr) return nullptr;
  const Char* name = path;
  for (const Char* p = path; *p != 0; ++p) {
    if (*p == '/' && p[1] != 0) name = p + 1;
  }
  return name;
}

size_t Length(const WCHAR* text) { return std::char_traits<WCHAR>::length(text); }

}  // namespace

BOOL PathIsRootW(const WCHAR* path) {
  if (path == nullptr || path[0] != '/') return FALSE;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (*p != '/') return FALSE;
  }
  return TRUE;
}

BOOL PathIsDirectoryW(const WCHAR* path) {
  std::string native;
  if (!platform::WideToNativePath(path, native)) return FALSE;
  struct stat status;
  return stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? TRUE : FALSE;
}

BOOL PathRemoveFileSpecW(WCHAR* path) {
  if (path == nullptr || path[0] == 0) return FALSE;
  const size_t length = Length(path);
  if (path[length - 1] == '/') {
    if (PathIsRootW(path)) return FALSE;
    path[length - 1] = 0;
    return TRUE;
  }
  size_t slash = length;
  while (slash > 0 && path[slash - 1] != '/') --slash;
  if (slash == 0) {
    path[0] = 0;
    return TRUE;
  }
  // The separator before the last component goes too, except the one of the root.
  size_t end = slash - 1;
  while (end > 0 && path[end - 1] == '/') --end;
  path[end == 0 ? 1 : end] = 0;
  return TRUE;
}

WCHAR* PathRemoveBackslashW(WCHAR* path) {
  if (path == nullptr) return nullptr;
  const size_t length = Length(path);
  if (length > 1 && path[length - 1] == '/') {
    path[length - 1] = 0;
    return path + length - 1;
  }
  return path + length;
}

const WCHAR* PathFindFileNameW(const WCHAR* path) { return FindFileName(path); }

const char* PathFindFileNameA(const char* path) { return FindFileName(path); }

int PathGetDriveNumberW(const WCHAR* /*path*/) { return -1; }
