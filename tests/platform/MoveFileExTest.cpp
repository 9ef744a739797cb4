#include "platform/MoveFileEx.h"

#include "platform/FileError.h"
#include "platform/LastError.h"
#include "platform/NativePath.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

using orvtest::ScratchFolder;

std::u16string Wide(const std::string& path) { return platform::NativeToWidePath(path.data(), path.size()); }

class MoveFileExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScratchFolder::Put(m_folder.PathOf("new"), "new content");
    ScratchFolder::Put(m_folder.PathOf("old"), "old");
  }
  bool Move(const char* from, const char* to, DWORD flags) {
    return MoveFileExW(Wide(m_folder.PathOf(from)).c_str(), Wide(m_folder.PathOf(to)).c_str(), flags) != FALSE;
  }
  ScratchFolder m_folder;
};

TEST_F(MoveFileExTest, ReplacesAnExistingFileWhenAsked) {
  EXPECT_TRUE(Move("new", "old", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ("new content", ScratchFolder::Get(m_folder.PathOf("old")));
  EXPECT_FALSE(ScratchFolder::Exists(m_folder.PathOf("new")));
}

TEST_F(MoveFileExTest, WithoutReplaceAnExistingTargetStays) {
  EXPECT_FALSE(Move("new", "old", MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_EQ("old", ScratchFolder::Get(m_folder.PathOf("old")));
  EXPECT_TRUE(Move("new", "fresh", 0));
  EXPECT_EQ("new content", ScratchFolder::Get(m_folder.PathOf("fresh")));
}

TEST_F(MoveFileExTest, ADirectoryIsNotReplaced) {
  ASSERT_EQ(0, mkdir(m_folder.PathOf("folder").c_str(), 0755));
  EXPECT_FALSE(Move("new", "folder", MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(ScratchFolder::Exists(m_folder.PathOf("new")));
}

TEST_F(MoveFileExTest, MissingSourceAndUnsupportedFlagsFail) {
  EXPECT_FALSE(Move("missing", "old", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_FALSE(Move("new", "old", MOVEFILE_REPLACE_EXISTING | 0x4 /* delay until reboot */));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
  EXPECT_EQ("old", ScratchFolder::Get(m_folder.PathOf("old")));
}

}  // namespace
