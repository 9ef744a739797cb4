// The freedesktop Trash: where a file goes, the record kept beside it, names that are taken, and
// the way back.
#include "platform/Trash.h"

#include "platform/FileError.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace {

using orvtest::ScratchFolder;

// Points $XDG_DATA_HOME at a folder of the scratch folder for the test's life.
class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    const char* saved = getenv("XDG_DATA_HOME");
    m_hadDataHome = saved != nullptr;
    if (m_hadDataHome) m_dataHome = saved;
    setenv("XDG_DATA_HOME", m_scratch.PathOf("data").c_str(), 1);
  }
  void TearDown() override {
    if (m_hadDataHome) {
      setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  std::string In(const std::string& name) const { return m_scratch.PathOf(name); }
  std::string Trash(const std::string& name) const { return m_scratch.PathOf("data/Trash/" + name); }

  ScratchFolder m_scratch;

 private:
  bool m_hadDataHome = false;
  std::string m_dataHome;
};

TEST_F(TrashTest, TrashFolderFollowsTheDataHome) {
  std::string trash;
  ASSERT_TRUE(platform::GetTrashDirectory(trash));
  EXPECT_EQ(trash, In("data/Trash"));
}

TEST_F(TrashTest, DeletedFileCanBeRestoredFromItsRecord) {
  orvtest::FakeClock clock;
  clock.SetRealtimeSeconds(1709296496);
  mkdir(In("Pictures").c_str(), 0755);
  const std::string original = In("Pictures/IMG 0001.JPG");
  ScratchFolder::Put(original, "photo");
  std::string name;
  ASSERT_TRUE(platform::MoveToTrash(original, &name));
  EXPECT_EQ(name, "IMG 0001.JPG");
  EXPECT_FALSE(ScratchFolder::Exists(original));
  EXPECT_EQ(ScratchFolder::Get(Trash("files/IMG 0001.JPG")), "photo");
  const std::string info = ScratchFolder::Get(Trash("info/IMG 0001.JPG.trashinfo"));
  EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
  const std::string pathLine = "Path=" + In("Pictures/IMG%200001.JPG") + "\n";
  EXPECT_NE(info.find(pathLine), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate=2024-03-0"), std::string::npos) << info;

  // Restoring: the file moves back to the place its record names.
  const size_t start = info.find("Path=") + 5;
  std::string recorded = info.substr(start, info.find('\n', start) - start);
  for (size_t at = recorded.find("%20"); at != std::string::npos; at = recorded.find("%20")) {
    recorded.replace(at, 3, " ");
  }
  ASSERT_EQ(recorded, original);
  ASSERT_EQ(rename(Trash("files/IMG 0001.JPG").c_str(), recorded.c_str()), 0);
  EXPECT_EQ(ScratchFolder::Get(original), "photo");
}

TEST_F(TrashTest, TakenNamesGetANumber) {
  ScratchFolder::Put(In("a.jpg"), "first");
  ASSERT_TRUE(platform::MoveToTrash(In("a.jpg")));
  ScratchFolder::Put(In("a.jpg"), "second");
  std::string name;
  ASSERT_TRUE(platform::MoveToTrash(In("a.jpg"), &name));
  EXPECT_EQ(name, "a.jpg.2");
  EXPECT_EQ(ScratchFolder::Get(Trash("files/a.jpg")), "first");
  EXPECT_EQ(ScratchFolder::Get(Trash("files/a.jpg.2")), "second");
  EXPECT_TRUE(ScratchFolder::Exists(Trash("info/a.jpg.2.trashinfo")));
}

TEST_F(TrashTest, FoldersGoWhole) {
  mkdir(In("album").c_str(), 0755);
  ScratchFolder::Put(In("album/a.jpg"), "x");
  ASSERT_TRUE(platform::MoveToTrash(In("album/")));
  EXPECT_FALSE(ScratchFolder::Exists(In("album")));
  EXPECT_EQ(ScratchFolder::Get(Trash("files/album/a.jpg")), "x");
}

TEST_F(TrashTest, RefusalsMoveNothing) {
  EXPECT_FALSE(platform::MoveToTrash(In("missing.jpg")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(platform::MoveToTrash("relative.jpg"));
  EXPECT_FALSE(platform::MoveToTrash("/"));
  EXPECT_FALSE(ScratchFolder::Exists(Trash("info/missing.jpg.trashinfo")));
}

}  // namespace
