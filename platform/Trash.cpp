#include "platform/Trash.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/SpecialFolders.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

// Path= is a URL path: bytes other than unreserved characters and "/" are written %XX.
std::string Escape(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string DeletionDate() {
  const time_t now = static_cast<time_t>(GetClock().RealtimeNanoseconds() / 1000000000LL);
  struct tm local {};
  localtime_r(&now, &local);
  char text[80];  // room for any int fields, so nothing is ever cut
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool MakeDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }
  return false;
}

bool Fail(int error) {
  SetLastErrorFromErrno(error);
  return false;
}

}  // namespace

bool GetTrashDirectory(std::string& trash) {
  if (!GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, trash)) return false;
  trash += "/Trash";
  return true;
}

bool MoveToTrash(const std::string& path, std::string* trashedName) {
  if (path.empty() || path[0] != '/') {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return Fail(errno);
  std::string trash;
  if (!GetTrashDirectory(trash)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // The data folder itself may be missing on a fresh account: its parents are made as well.
  for (size_t slash = trash.find('/', 1); slash != std::string::npos; slash = trash.find('/', slash + 1)) {
    MakeDirectory(trash.substr(0, slash));
  }
  if (!MakeDirectory(trash) || !MakeDirectory(trash + "/files") || !MakeDirectory(trash + "/info")) {
    return Fail(errno);
  }
  std::string base = path;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  base = base.substr(base.rfind('/') + 1);
  if (base.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);  // the root cannot be trashed
    return false;
  }
  const std::string info = "[Trash Info]\nPath=" + Escape(path) + "\nDeletionDate=" + DeletionDate() + "\n";
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string infoPath = trash + "/info/" + name + ".trashinfo";
    const int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail(errno);
    }
    const bool written = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
      const int error = errno;
      unlink(infoPath.c_str());
      return Fail(error);
    }
    const std::string target = trash + "/files/" + name;
    int moved = renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
      // A file system without the no-replace rename: the free name was tested just now.
      struct stat existing;
      moved = lstat(target.c_str(), &existing) == 0 ? (errno = EEXIST, -1) : rename(path.c_str(), target.c_str());
    }
    if (moved != 0) {
      const int error = errno;
      unlink(infoPath.c_str());
      // A left-over file of that name without its info file: the next name is tried.
      if (error == EEXIST) continue;
      return Fail(error);
    }
    if (trashedName != nullptr) *trashedName = name;
    return true;
  }
}

}  // namespace platform
