// Copying single files and making single directories by wide path.
#include "platform/CopyFile.h"

#include "platform/Directory.h"
#include "platform/FileError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace {

using orvtest::ScratchFolder;

std::u16string WideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class CopyFileTest : public ::testing::Test {
 protected:
  std::u16string In(const std::string& name) const { return WideOf(m_scratch.PathOf(name)); }
  ScratchFolder m_scratch;
};

TEST_F(CopyFileTest, CopyKeepsTheLastWriteTimeAndOverwrites) {
  ScratchFolder::Put(m_scratch.PathOf("a"), "new");
  ScratchFolder::Put(m_scratch.PathOf("b"), "old and longer");
  const struct timespec times[2] = {{1500000000, 0}, {1400000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, m_scratch.PathOf("a").c_str(), times, 0), 0);
  ASSERT_TRUE(CopyFileW(In("a").c_str(), In("b").c_str(), FALSE));
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("b")), "new");
  struct stat status {};
  ASSERT_EQ(stat(m_scratch.PathOf("b").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1400000000);
}

TEST_F(CopyFileTest, Refusals) {
  ScratchFolder::Put(m_scratch.PathOf("a"), "a");
  ScratchFolder::Put(m_scratch.PathOf("b"), "b");
  EXPECT_FALSE(CopyFileW(In("a").c_str(), In("b").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("b")), "b");
  // Never onto itself: that would empty the source.
  EXPECT_FALSE(CopyFileW(In("a").c_str(), In("a").c_str(), FALSE));
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("a")), "a");
  EXPECT_FALSE(CopyFileW(In("missing").c_str(), In("c").c_str(), FALSE));
  EXPECT_FALSE(ScratchFolder::Exists(m_scratch.PathOf("c")));
}

TEST_F(CopyFileTest, Directories) {
  EXPECT_TRUE(CreateDirectoryW(In("d").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(In("d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(In("x/y").c_str(), nullptr));
  ScratchFolder::Put(m_scratch.PathOf("d/f"), "x");
  EXPECT_FALSE(RemoveDirectoryW(In("d").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  std::remove(m_scratch.PathOf("d/f").c_str());
  EXPECT_TRUE(RemoveDirectoryW(In("d").c_str()));
  EXPECT_FALSE(ScratchFolder::Exists(m_scratch.PathOf("d")));
}

}  // namespace
