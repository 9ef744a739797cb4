// A two-page file mapped for reading that a test can cut to nothing: after Truncate() its pages can
// no longer be brought in, and reading them faults as a failing device or a shortened file does.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orvtest {

class TruncatedMapping {
 public:
  TruncatedMapping() {
    char name[] = "/tmp/orv-truncated-XXXXXX";
    m_fd = mkstemp(name);
    if (m_fd < 0) return;
    unlink(name);
    m_size = 2 * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> bytes(m_size, 'x');
    if (write(m_fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
    void* view = mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) return;
    m_view = static_cast<const char*>(view);
  }
  ~TruncatedMapping() {
    if (m_view != nullptr) munmap(const_cast<char*>(m_view), m_size);
    if (m_fd >= 0) close(m_fd);
  }
  TruncatedMapping(const TruncatedMapping&) = delete;
  TruncatedMapping& operator=(const TruncatedMapping&) = delete;

  bool Truncate() { return ftruncate(m_fd, 0) == 0; }
  // Null when the mapping could not be made.
  const char* View() const { return m_view; }
  size_t Size() const { return m_size; }

 private:
  int m_fd = -1;
  size_t m_size = 0;
  const char* m_view = nullptr;
};

}  // namespace orvtest
