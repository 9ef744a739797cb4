#include "platform/SymbolicLink.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool ReadSymbolicLink(const std::string& path, std::string& target) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
  // The size a link reports may be 0 (on some file systems) or stale: the buffer grows until the
  // whole target fits.
  size_t size = status.st_size > 0 ? static_cast<size_t>(status.st_size) + 1 : 256;
  for (;;) {
    std::string buffer(size, '\0');
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      target = buffer;
      return !target.empty();
    }
    size *= 2;
  }
}

}  // namespace platform
