#include "platform/CopyFile.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

bool Fail(int error) {
  SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(error));
  return false;
}

// Copies the whole data of `in` to `out`: 0 or an errno value.
int CopyData(int in, int out) {
  for (;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) return 0;
    if (n > 0) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    break;  // not offered between these files: plain reads and writes from where it stopped
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

}  // namespace

bool CopyFileContents(const std::string& from, const std::string& to, bool failIfExists, bool keepTimes) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(errno);
  struct stat source;
  if (fstat(in, &source) != 0) {
    const int error = errno;
    close(in);
    return Fail(error);
  }
  if (S_ISDIR(source.st_mode)) {
    close(in);
    return Fail(EISDIR);
  }
  struct stat target;
  if (stat(to.c_str(), &target) == 0 && target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
    close(in);
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  const int out =
      open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), source.st_mode & 07777);
  if (out < 0) {
    const int error = errno;
    close(in);
    return Fail(error);
  }
  int error = CopyData(in, out);
  if (error == 0 && fchmod(out, source.st_mode & 07777) != 0) error = errno;
  if (error == 0 && keepTimes) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (futimens(out, times) != 0) error = errno;
  }
  close(in);
  if (close(out) != 0 && error == 0) error = errno;
  return error == 0 ? true : Fail(error);
}

}  // namespace platform

BOOL CopyFileW(const WCHAR* existingFileName, const WCHAR* newFileName, BOOL failIfExists) {
  std::string from;
  std::string to;
  if (!platform::WideToNativePath(existingFileName, from) || !platform::WideToNativePath(newFileName, to)) {
    return FALSE;
  }
  return platform::CopyFileContents(from, to, failIfExists != FALSE, true) ? TRUE : FALSE;
}
