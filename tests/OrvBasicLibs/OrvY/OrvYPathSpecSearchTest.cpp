// Directory listings over a small tree in a scratch folder: depths, hidden files, excluded
// folders, the folder lists, names that are not valid text, companion files and sub-folders.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFileKind.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvtest::ScratchFolder;

std::string S(const OrvZString& text) { return std::string(OrvZString(text).GetString()); }

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    // The tree every listing test works on.
    for (const char* folder : {"sub1", "sub1/sub2", "sub1/RAW", "RAW", "RAWDATA", "RAW.old", "empty"}) {
      mkdir(In(folder).c_str(), 0755);
    }
    for (const char* file : {"a.jpg", "b.CR2", ".dot.jpg", "notes.txt", "sub1/c.jpg", "sub1/sub2/d.jpg",
                             "sub1/RAW/n.jpg", "RAW/r.jpg", "RAWDATA/rd.jpg", "RAW.old/o.jpg"}) {
      ScratchFolder::Put(In(file), "x");
    }
  }

  std::string In(const std::string& name) const { return m_scratch.PathOf(name); }
  OrvYPathSpecDirA Root(const std::string& sub = "") const {
    OrvYPathSpecDirA directory;
    directory.SetPath(sub.empty() ? m_scratch.Path().c_str() : In(sub).c_str());
    return directory;
  }
  // The found paths relative to the scratch folder, sorted (listings come in the file system's
  // order).
  std::vector<std::string> Names(OrvZListTemplate<OrvYPathSpecA>& list) const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      names.push_back(S(list.GetAt(i)->GetPath(true, false)).substr(m_scratch.Path().size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Folders(OrvZListTemplate<OrvYPathSpecDirA>& list) const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const std::string path = S(list.GetAt(i)->GetPath(true, false));
      names.push_back(path == m_scratch.Path() ? "." : path.substr(m_scratch.Path().size() + 1));
    }
    return names;
  }
  int16_t Search(OrvZListTemplate<OrvYPathSpecA>& out, const std::string& sub, int32_t depth, bool hidden,
                 OrvZListTemplate<OrvYPathSpecDirR>* excluded = nullptr,
                 OrvZListTemplate<OrvYPathSpecDirA>* folders = nullptr, int32_t mode = 0,
                 OrvZProgress* cancel = nullptr) {
    return OrvYPathSpecUtil::SearchFiles(out, Root(sub), nullptr, 0, depth, folders, cancel, nullptr, nullptr, hidden,
                                         mode, excluded, false);
  }

  ScratchFolder m_scratch;

 private:
  orvy_test::PathSettingsScope m_pathSettings;
};

using List = std::vector<std::string>;

TEST_F(SearchTest, FastSearchDepths) {
  OrvZListTemplate<OrvYPathSpecA> level0;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(level0, Root(), nullptr, 0, 0), 0);
  // Hidden files are listed by the fast search.
  EXPECT_EQ(Names(level0), (List{".dot.jpg", "a.jpg", "b.CR2", "notes.txt"}));
  OrvZListTemplate<OrvYPathSpecA> level1;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(level1, Root(), nullptr, 0, 1), 0);
  EXPECT_EQ(Names(level1), (List{".dot.jpg", "RAW.old/o.jpg", "RAW/r.jpg", "RAWDATA/rd.jpg", "a.jpg", "b.CR2",
                                 "notes.txt", "sub1/c.jpg"}));
  OrvZListTemplate<OrvYPathSpecA> all;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(all, Root(), nullptr, 0, -1), 0);
  EXPECT_EQ(Names(all).size(), 10u);
}

TEST_F(SearchTest, FastSearchFiltersByKindIgnoringCase) {
  const OrvYPathSpecFileKind kinds[] = {OrvYPathSpecFileKind(".JPG"), OrvYPathSpecFileKind(".cr2")};
  OrvZListTemplate<OrvYPathSpecA> found;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(found, Root(), kinds, 2, 0), 0);
  EXPECT_EQ(Names(found), (List{".dot.jpg", "a.jpg", "b.CR2"}));
  OrvZListTemplate<OrvYPathSpecA> none;
  const OrvYPathSpecFileKind tif(".tif");
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(none, Root(), &tif, 1, -1), -1);
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(none, Root("missing"), nullptr, 0, -1), -1);
}

TEST_F(SearchTest, FastSearchStoresFindData) {
  ScratchFolder::Put(In("empty/ten.bin"), "0123456789");
  OrvZListTemplate<OrvYPathSpecA> found;
  ASSERT_EQ(OrvYPathSpecUtil::SearchFilesFast(found, Root("empty"), nullptr, 0, 0), 0);
  ASSERT_EQ(found.GetCount(), 1);
  const OrvYPathSpecA& file = *found.GetAt(0);
  ASSERT_NE(file.GetSizeValues(), nullptr);
  EXPECT_EQ(*file.GetSizeValues(), 10u);
  ASSERT_NE(file.GetLastWriteTime(), nullptr);
  EXPECT_TRUE(file.GetLastWriteTime()->IsValid());
}

// A name that is not UTF-8 cannot be a path text: it is passed over and the search goes on.
TEST_F(SearchTest, NameThatIsNotValidTextDoesNotStopTheSearch) {
  ScratchFolder::Put(In("empty/bad\xFF\xFE.jpg"), "x");
  ScratchFolder::Put(In("empty/good.jpg"), "x");
  mkdir(In("empty/dir\xFF").c_str(), 0755);
  ScratchFolder::Put(In("empty/zz.jpg"), "x");
  OrvZListTemplate<OrvYPathSpecA> fast;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFilesFast(fast, Root("empty"), nullptr, 0, -1), 0);
  EXPECT_EQ(Names(fast), (List{"empty/good.jpg", "empty/zz.jpg"}));
  OrvZListTemplate<OrvYPathSpecA> shell;
  EXPECT_EQ(Search(shell, "empty", -1, true), 0);
  EXPECT_EQ(Names(shell), (List{"empty/good.jpg", "empty/zz.jpg"}));
}

TEST_F(SearchTest, ShellSearchDepthsAndHiddenFiles) {
  OrvZListTemplate<OrvYPathSpecA> visible;
  EXPECT_EQ(Search(visible, "", 0, false), 0);
  EXPECT_EQ(Names(visible), (List{"a.jpg", "b.CR2", "notes.txt"}));
  OrvZListTemplate<OrvYPathSpecA> hidden;
  EXPECT_EQ(Search(hidden, "", 0, true), 0);
  EXPECT_EQ(Names(hidden), (List{".dot.jpg", "a.jpg", "b.CR2", "notes.txt"}));
  OrvZListTemplate<OrvYPathSpecA> level1;
  EXPECT_EQ(Search(level1, "", 1, false), 0);
  EXPECT_EQ(Names(level1),
            (List{"RAW.old/o.jpg", "RAW/r.jpg", "RAWDATA/rd.jpg", "a.jpg", "b.CR2", "notes.txt", "sub1/c.jpg"}));
  OrvZListTemplate<OrvYPathSpecA> all;
  EXPECT_EQ(Search(all, "", -1, false), 0);
  EXPECT_EQ(Names(all).size(), 9u);
}

TEST_F(SearchTest, DepthMinusTwoListsSubFoldersWithoutEnteringThem) {
  OrvZListTemplate<OrvYPathSpecA> found;
  EXPECT_EQ(Search(found, "sub1", -2, false), 0);
  EXPECT_EQ(Names(found), (List{"sub1/RAW", "sub1/c.jpg", "sub1/sub2"}));
}

TEST_F(SearchTest, ExcludedFolderMatchesWholeNamesAtEveryDepth) {
  OrvZListTemplate<OrvYPathSpecDirR> excluded;
  OrvYPathSpecDirR raw;
  raw.SetPath("RAW/");
  excluded.AddTail(raw);
  OrvZListTemplate<OrvYPathSpecA> found;
  EXPECT_EQ(Search(found, "", -1, false, &excluded), 0);
  EXPECT_EQ(Names(found),
            (List{"RAW.old/o.jpg", "RAWDATA/rd.jpg", "a.jpg", "b.CR2", "notes.txt", "sub1/c.jpg", "sub1/sub2/d.jpg"}));
  OrvZListTemplate<OrvYPathSpecDirR> excludedOld;
  OrvYPathSpecDirR old;
  old.SetPath("RAW.old/");
  excludedOld.AddTail(old);
  OrvZListTemplate<OrvYPathSpecA> withoutOld;
  Search(withoutOld, "", 1, false, &excludedOld);
  EXPECT_EQ(Names(withoutOld), (List{"RAW/r.jpg", "RAWDATA/rd.jpg", "a.jpg", "b.CR2", "notes.txt", "sub1/c.jpg"}));
}

TEST_F(SearchTest, FolderListModeZeroAddsEveryEnteredFolderFirst) {
  OrvZListTemplate<OrvYPathSpecA> found;
  OrvZListTemplate<OrvYPathSpecDirA> folders;
  EXPECT_EQ(Search(found, "sub1", -1, false, nullptr, &folders, 0), 0);
  std::vector<std::string> names = Folders(folders);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (List{"sub1/RAW", "sub1/sub2"}));
  // The empty folder is listed too.
  OrvZListTemplate<OrvYPathSpecA> none;
  OrvZListTemplate<OrvYPathSpecDirA> emptyFolders;
  mkdir(In("empty/inner").c_str(), 0755);
  EXPECT_EQ(Search(none, "empty", -1, false, nullptr, &emptyFolders, 0), 1001);
  EXPECT_EQ(Folders(emptyFolders), (List{"empty/inner"}));
}

TEST_F(SearchTest, FolderListModeOneAddsFoldersWithFilesAfterThem) {
  mkdir(In("sub1/nothing").c_str(), 0755);
  OrvZListTemplate<OrvYPathSpecA> found;
  OrvZListTemplate<OrvYPathSpecDirA> folders;
  EXPECT_EQ(Search(found, "sub1", -1, false, nullptr, &folders, 1), 0);
  std::vector<std::string> names = Folders(folders);
  // Each folder follows the folders below it: a folder is added when its own level is done.
  EXPECT_EQ(names.back(), "sub1");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (List{"sub1", "sub1/RAW", "sub1/sub2"}));
}

TEST_F(SearchTest, ResultsOfEmptyAndFailedSearches) {
  OrvZListTemplate<OrvYPathSpecA> out;
  EXPECT_EQ(Search(out, "empty", -1, false), 1001);
  EXPECT_EQ(Search(out, "missing", -1, false), -1);
  // A list that held entries before is not empty afterwards: 0.
  OrvYPathSpecA earlier;
  earlier.SetPath("/x/y.jpg");
  out.AddTail(earlier);
  EXPECT_EQ(Search(out, "empty", -1, false), 0);
  EXPECT_EQ(out.GetCount(), 1);
}

class StopAtOnce : public OrvZProgress {
 public:
  bool IsCancel() override { return true; }
};

TEST_F(SearchTest, StoppedSearchReportsStopped) {
  StopAtOnce stop;
  OrvZListTemplate<OrvYPathSpecA> out;
  EXPECT_EQ(Search(out, "", -1, false, nullptr, nullptr, 0, &stop), 1);
  EXPECT_EQ(out.GetCount(), 0);
  OrvZListTemplate<OrvYPathSpecDirA> folders;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFolders(folders, Root(), &stop, false), 1);
}

TEST_F(SearchTest, SubFolders) {
  mkdir(In(".hiddenFolder").c_str(), 0755);
  OrvZListTemplate<OrvYPathSpecDirA> folders;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFolders(folders, Root(), nullptr, false), 0);
  std::vector<std::string> names = Folders(folders);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (List{"RAW", "RAW.old", "RAWDATA", "empty", "sub1"}));
  OrvZListTemplate<OrvYPathSpecDirA> withHidden;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFolders(withHidden, Root(), nullptr, true), 0);
  EXPECT_EQ(withHidden.GetCount(), 6);
  OrvZListTemplate<OrvYPathSpecDirA> none;
  EXPECT_EQ(OrvYPathSpecUtil::SearchFolders(none, Root("empty"), nullptr, false), 1001);
  EXPECT_EQ(OrvYPathSpecUtil::SearchFolders(none, Root("missing"), nullptr, false), -1);
}

TEST_F(SearchTest, SameNameFiles) {
  for (const char* name : {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_00012.JPG"}) {
    ScratchFolder::Put(In("empty/") + name, "x");
  }
  OrvYPathSpecA path;
  path.SetPath(In("empty/IMG_0001.CR2").c_str());
  OrvZListTemplate<OrvYPathSpecA> all;
  EXPECT_EQ(path.SearchSameNameFiles(all, false, false), 0);
  EXPECT_EQ(Names(all), (List{"empty/IMG_0001.CR2", "empty/IMG_0001.CR2.xmp", "empty/IMG_0001.JPG"}));
  OrvZListTemplate<OrvYPathSpecA> sameLength;
  EXPECT_EQ(path.SearchSameNameFiles(sameLength, true, false), 0);
  EXPECT_EQ(Names(sameLength), (List{"empty/IMG_0001.CR2", "empty/IMG_0001.JPG"}));
  OrvZListTemplate<OrvYPathSpecA> withKind;
  EXPECT_EQ(path.SearchSameNameFiles(withKind, false, true), 0);
  EXPECT_EQ(Names(withKind), (List{"empty/IMG_0001.CR2.xmp"}));
  OrvYPathSpecA lonely;
  lonely.SetPath(In("empty/none.jpg").c_str());
  OrvZListTemplate<OrvYPathSpecA> nothing;
  EXPECT_EQ(lonely.SearchSameNameFiles(nothing, false, false), -1);
}

TEST_F(SearchTest, LogicalDrivesEmptyTheListAndGiveAbsoluteRoots) {
  OrvZListTemplate<OrvYPathSpecDirA> roots;
  roots.AddTail(Root());
  EXPECT_EQ(OrvYPathSpecUtil::GetLogicalDrives(roots, 0, false), 0);
  EXPECT_EQ(roots.GetCount(), 0);
  EXPECT_EQ(OrvYPathSpecUtil::GetLogicalDrives(roots, 0xFF, false), 0);
  for (int32_t i = 0; i < roots.GetCount(); ++i) {
    const std::string path = S(roots.GetAt(i)->GetPath(true, false));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/') << path;
    EXPECT_EQ(roots.GetAt(i)->GetDriveNumber(), -1);
  }
}

TEST_F(SearchTest, SpecialFolderIsHeldAsAListAndGivesItsPathOnUse) {
  const char* saved = getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", m_scratch.Path().c_str(), 1);
  OrvYPathSpecDirA folder;
  EXPECT_EQ(OrvYPathSpecUtil::GetSpecialFolder(0x1C, folder), 0);
  EXPECT_NE(folder.GetItemIDList(false), nullptr);
  EXPECT_EQ(S(folder.GetPath(true, false)), m_scratch.Path());
  OrvYPathSpecDirA unchanged = Root("sub1");
  EXPECT_EQ(OrvYPathSpecUtil::GetSpecialFolder(0x7F, unchanged), 0xFFFF);
  EXPECT_EQ(S(unchanged.GetPath(true, false)), In("sub1"));
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
