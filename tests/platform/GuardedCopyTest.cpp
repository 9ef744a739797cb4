#include "platform/GuardedCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A two-page file mapped for reading, then cut to nothing: its pages can no longer be brought in.
class TruncatedMapping {
 public:
  TruncatedMapping() {
    char name[] = "/tmp/orv-guarded-XXXXXX";
    m_fd = mkstemp(name);
    unlink(name);
    m_size = 2 * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> bytes(m_size, 'x');
    if (m_fd < 0 || write(m_fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
    void* view = mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) return;
    m_view = static_cast<const char*>(view);
  }
  ~TruncatedMapping() {
    if (m_view != nullptr) munmap(const_cast<char*>(m_view), m_size);
    if (m_fd >= 0) close(m_fd);
  }
  bool Truncate() { return ftruncate(m_fd, 0) == 0; }
  const char* View() const { return m_view; }
  size_t Size() const { return m_size; }

 private:
  int m_fd = -1;
  size_t m_size = 0;
  const char* m_view = nullptr;
};

}  // namespace

TEST(GuardedCopyTest, CopiesLikeMemcpy) {
  const std::string source = "guarded copy of plain memory";
  std::vector<char> target(source.size(), '\0');
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), source.data(), source.size()), 0u);
  EXPECT_EQ(std::string(target.begin(), target.end()), source);
  EXPECT_EQ(platform::GuardedMemCopy(nullptr, nullptr, 0), 0u);
}

TEST(GuardedCopyTest, ReadingATruncatedMappedFileGivesTheInPageError) {
  TruncatedMapping mapping;
  ASSERT_NE(mapping.View(), nullptr);
  std::vector<char> target(mapping.Size());
  ASSERT_EQ(platform::GuardedMemCopy(target.data(), mapping.View(), 16), 0u);  // readable before the cut
  ASSERT_TRUE(mapping.Truncate());
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), mapping.View(), mapping.Size()), EXCEPTION_IN_PAGE_ERROR);
  // The thread carries on normally and can fault again.
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), mapping.View() + 100, 10), EXCEPTION_IN_PAGE_ERROR);
  const char plain[] = "after";
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), plain, sizeof(plain)), 0u);
}
