// Complete paths and directories as texts: resolution of relative texts, the caches and their
// rebuilding, the stored forms, comparison and ordering, the relative directory between two
// directories.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string S(const OrvZString& text) { return std::string(OrvZString(text).GetString()); }

std::string Narrow(const CStringW& wide) {
  std::string out;
  for (const WCHAR* p = wide.GetString(); *p != 0; ++p) out += static_cast<char>(*p);  // ASCII test texts
  return out;
}

CStringW Wide(const std::string& ascii) {
  const std::u16string wide(ascii.begin(), ascii.end());
  return CStringW(wide.data(), static_cast<int>(wide.size()));
}

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) != nullptr ? std::string(buffer) : std::string();
}

class CompletePathTest : public ::testing::Test {
 protected:
  static OrvYPathSpecA Path(const std::string& text) {
    OrvYPathSpecA path;
    EXPECT_EQ(path.SetPath(text.c_str()), 0) << text;
    return path;
  }
  static OrvYPathSpecDirA Dir(const std::string& text) {
    OrvYPathSpecDirA directory;
    directory.SetPath(text.c_str());
    return directory;
  }

 private:
  orvy_test::PathSettingsScope m_pathSettings;
};

// ---- resolution ----

struct ResolveCase {
  const char* text;
  const char* directory;  // stored form
  const char* file;
};

class PathResolutionTest : public CompletePathTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(PathResolutionTest, SplitsTheLexicalFullPath) {
  const ResolveCase& c = GetParam();
  OrvYPathSpecA path;
  ASSERT_EQ(path.SetPathW(Wide(c.text)), 0);
  OrvYPathSpecDirA directory;
  path.GetDirectory(directory);
  OrvZString stored;
  directory.OrvYPathSpecString::CopyTextTo(stored);
  EXPECT_EQ(S(stored), c.directory);
  EXPECT_EQ(S(path.GetFileNameValue()), c.file);
}

INSTANTIATE_TEST_SUITE_P(Table, PathResolutionTest,
                         ::testing::Values(ResolveCase{"/photos/IMG_0001.JPG", "/photos/", "IMG_0001.JPG"},
                                           ResolveCase{"/photos/../a.jpg", "/", "a.jpg"},
                                           ResolveCase{"/photos/./2020//b.tif", "/photos/2020/", "b.tif"},
                                           ResolveCase{"/a/b/../../c/d.jpg", "/c/", "d.jpg"},
                                           ResolveCase{"/photos/", "/photos/", ""},
                                           // "\" stays a name byte.
                                           ResolveCase{"/photos/a\\b.jpg", "/photos/", "a\\b.jpg"}));

TEST_F(CompletePathTest, RelativeTextIsResolvedAgainstTheWorkingDirectory) {
  const std::string cwd = CurrentDirectory();
  ASSERT_FALSE(cwd.empty());
  const OrvYPathSpecA path = Path("photo.jpg");
  EXPECT_EQ(S(path.GetPath(true, false)), (cwd == "/" ? "" : cwd) + "/photo.jpg");
  const OrvYPathSpecA up = Path("sub/../photo.jpg");
  EXPECT_EQ(S(up.GetPath(true, false)), (cwd == "/" ? "" : cwd) + "/photo.jpg");
}

TEST_F(CompletePathTest, LongPathsAreSetWhole) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "/directory" + std::to_string(i);
  text += "/IMG_0001.JPG";
  ASSERT_GT(text.size(), 600u);
  const OrvYPathSpecA path = Path(text);
  EXPECT_EQ(S(path.GetPath(true, false)), text);
  EXPECT_EQ(Narrow(path.GetPathW(true, false)), text);
  EXPECT_EQ(std::string(path.GetPathPtr()), text);
}

TEST_F(CompletePathTest, ReadingForms) {
  const OrvYPathSpecA path = Path("/photos/IMG_0001.JPG");
  EXPECT_EQ(S(path.GetPath(true, false)), "/photos/IMG_0001.JPG");
  EXPECT_EQ(Narrow(path.GetPathW(true, false)), "/photos/IMG_0001.JPG");
  EXPECT_EQ(std::string(path.GetPathPtr()), "/photos/IMG_0001.JPG");
  EXPECT_EQ(path.GetFileTypeCode(), -1);
  EXPECT_EQ(path.GetFileType(), 101);
  EXPECT_EQ(path.GetDriveNumber(), -1);
  OrvZString base;
  path.GetFileNameString(base, true);
  EXPECT_EQ(S(base), "/photos/IMG_0001");
  // A file in the root: one separator between.
  const OrvYPathSpecA root = Path("/a.jpg");
  EXPECT_EQ(S(root.GetPath(true, false)), "/a.jpg");
  EXPECT_EQ(Narrow(root.GetPathW(true, false)), "/a.jpg");
  root.GetFileNameString(base, true);
  EXPECT_EQ(S(base), "/a");
}

// ---- caches ----

TEST_F(CompletePathTest, EverySetterRebuildsTheCaches) {
  OrvYPathSpecA path = Path("/photos/IMG_0001.JPG");
  auto readAll = [&](const char* expected) {
    EXPECT_EQ(S(path.GetPath(true, false)), expected);
    EXPECT_EQ(S(path.GetPath(false, false)), expected);
    EXPECT_EQ(Narrow(path.GetPathW(true, false)), expected);
    EXPECT_EQ(Narrow(path.GetPathW(false, false)), expected);
    EXPECT_EQ(std::string(path.GetPathPtr()), expected);
  };
  readAll("/photos/IMG_0001.JPG");
  path.SetFileName("b.tif");
  readAll("/photos/b.tif");
  path.SetNameText("c");
  readAll("/photos/c.tif");
  path.SetNameString(OrvZString("d", OrvZString::WHOLE_TEXT, 65001));
  readAll("/photos/d.tif");
  path.SetExtension(".cr2");
  readAll("/photos/d.cr2");
  path.SetDirectory(Dir("/other/"));
  readAll("/other/d.cr2");
  path.SetPath("/x/y.jpg");
  readAll("/x/y.jpg");
}

TEST_F(CompletePathTest, ExtensionCaseChangeKeepsCachesUntilForced) {
  OrvYPathSpecA path = Path("/photos/a.jpg");
  EXPECT_EQ(Narrow(path.GetPathW(true, false)), "/photos/a.jpg");
  path.MakeExtensionUpper();
  EXPECT_EQ(Narrow(path.GetPathW(true, false)), "/photos/a.jpg");
  EXPECT_EQ(Narrow(path.GetPathW(true, true)), "/photos/a.JPG");
}

TEST_F(CompletePathTest, SetDirectoryRefusesAnEmptyDirectory) {
  OrvYPathSpecA path = Path("/photos/a.jpg");
  EXPECT_EQ(path.SetDirectory(OrvYPathSpecDirA()), 0xFFFF);
  EXPECT_EQ(S(path.GetPath(true, false)), "/photos/a.jpg");
}

// ---- stored form ----

TEST_F(CompletePathTest, TaggedStoredFormRoundTrip) {
  const OrvYPathSpecA path = Path("/photos/2020/IMG_0001.JPG");
  OrvZString stored;
  ASSERT_EQ(path.Serialize(stored, true), 0);
  EXPECT_EQ(S(stored), "001B\"/photos/2020/IMG_0001.JPG\"");
  OrvYPathSpecA restored;
  ASSERT_EQ(restored.Deserialize(stored.GetString(), true), 0);
  EXPECT_TRUE(restored.IsEqual(path));
  EXPECT_EQ(S(restored.GetPath(true, false)), "/photos/2020/IMG_0001.JPG");
  OrvZString plain;
  path.Serialize(plain, false);
  EXPECT_EQ(S(plain), "/photos/2020/IMG_0001.JPG");
  OrvYPathSpecA fromPlain;
  ASSERT_EQ(fromPlain.Deserialize(plain.GetString(), false), 0);
  EXPECT_TRUE(fromPlain.IsEqual(path));
}

TEST_F(CompletePathTest, StoredFormOfAPathTooLongForAnEntryWritesNoEntry) {
  const std::string longName(9300, 'n');
  OrvYPathSpecA path = Path("/p/" + longName + ".jpg");
  OrvZString stored;
  ASSERT_EQ(path.Serialize(stored, true), 0);
  EXPECT_EQ(S(stored), "");
}

// ---- comparison ----

TEST_F(CompletePathTest, EqualityOfPaths) {
  EXPECT_TRUE(OrvYPathSpecA().IsEqual(OrvYPathSpecA()));
  EXPECT_TRUE(Path("/a/b.JPG").IsEqual(Path("/a/b.jpg")));
  EXPECT_FALSE(Path("/a/B.jpg").IsEqual(Path("/a/b.jpg")));
  EXPECT_FALSE(Path("/A/b.jpg").IsEqual(Path("/a/b.jpg")));
  EXPECT_FALSE(Path("/a/b.jpg").IsEqual(Path("/a/b.tif")));
}

TEST_F(CompletePathTest, CompareBreaksTiesByTheExtension) {
  const OrvYPathSpecA jpg = Path("/a/b.jpg");
  const OrvYPathSpecA tif = Path("/a/b.tif");
  EXPECT_LT(jpg.Compare(tif), 0);
  EXPECT_GT(tif.Compare(jpg), 0);
  EXPECT_EQ(jpg.Compare(Path("/a/b.jpg")), 0);
  // Letter case only orders what is otherwise equal; paths that differ in it are not the same.
  const OrvYPathSpecA upper = Path("/A/B.JPG");
  EXPECT_NE(jpg.Compare(upper), 0);
  EXPECT_EQ(jpg.Compare(upper) < 0, upper.Compare(jpg) > 0);
  // Case is ignored before the tie-break: "/a/c.jpg" sorts after "/A/B.JPG".
  EXPECT_GT(Path("/a/c.jpg").Compare(upper), 0);
}

TEST_F(CompletePathTest, OperatorLessOrdersByCodeUnits) {
  EXPECT_TRUE(Path("/a/B.jpg") < Path("/a/b.jpg"));
  EXPECT_FALSE(Path("/a/b.jpg") < Path("/a/B.jpg"));
  EXPECT_TRUE(Path("/a/b.jpg") < Path("/a/b.tif"));
  EXPECT_FALSE(Path("/a/b.jpg") < Path("/a/b.jpg"));
}

TEST_F(CompletePathTest, SortingByCompareKeepsFilesThatDifferInTheExtension) {
  std::vector<OrvYPathSpecA> paths = {Path("/a/b.tif"), Path("/a/a.jpg"), Path("/a/b.jpg"), Path("/a/B.cr2")};
  std::sort(paths.begin(), paths.end(),
            [](const OrvYPathSpecA& x, const OrvYPathSpecA& y) { return x.Compare(y) < 0; });
  std::vector<std::string> order;
  for (const OrvYPathSpecA& p : paths) order.push_back(S(p.GetPath(true, false)));
  EXPECT_EQ(order, (std::vector<std::string>{"/a/a.jpg", "/a/B.cr2", "/a/b.jpg", "/a/b.tif"}));
}

// ---- directories ----

TEST_F(CompletePathTest, DirectoryForms) {
  const OrvYPathSpecDirA directory = Dir("/photos/2020");
  OrvZString stored;
  directory.OrvYPathSpecString::CopyTextTo(stored);
  EXPECT_EQ(S(stored), "/photos/2020/");
  EXPECT_EQ(S(directory.GetPath(true, false)), "/photos/2020");
  EXPECT_EQ(Narrow(directory.GetPathW(true, false)), "/photos/2020");
  EXPECT_EQ(std::string(directory.GetPathTextSlash()), "/photos/2020/");
  const OrvYPathSpecDirA root = Dir("/");
  EXPECT_EQ(S(root.GetPath(true, false)), "/");
  EXPECT_EQ(Narrow(root.GetPathW(true, false)), "/");
  EXPECT_EQ(root.GetDriveNumber(), -1);
}

TEST_F(CompletePathTest, DirectoryEquality) {
  EXPECT_TRUE(OrvYPathSpecDirA().IsEqual(OrvYPathSpecDirA()));
  EXPECT_FALSE(OrvYPathSpecDirA().IsEqual(Dir("/a/")));
  EXPECT_TRUE(Dir("/a/b").IsSameDirectory(Dir("/a/b/")));
  EXPECT_FALSE(Dir("/a/B/").IsSameDirectory(Dir("/a/b/")));
}

TEST_F(CompletePathTest, DirectoryPlusRelativeParts) {
  OrvYPathSpecDirR relative;
  relative.SetPath("2020\\Summer");  // "\" is a name byte: one component
  OrvZString stored;
  relative.CopyTextTo(stored);
  EXPECT_EQ(S(stored), "2020\\Summer/");
  relative.SetPath("2020/Summer");
  const OrvYPathSpecDirA sub = Dir("/photos/") + relative;
  EXPECT_EQ(S(sub.GetPath(true, false)), "/photos/2020/Summer");
  const OrvYPathSpecA file = Dir("/photos") + OrvYPathSpecFile("a.jpg");
  EXPECT_EQ(S(file.GetPath(true, false)), "/photos/a.jpg");
  OrvYPathSpecR relativePath;
  relativePath.SetPath("2020/b.tif");
  const OrvYPathSpecA below = Dir("/photos/") + relativePath;
  EXPECT_EQ(S(below.GetPath(true, false)), "/photos/2020/b.tif");
}

struct RelativeDirCase {
  const char* directory;
  const char* base;
  int32_t result;
  const char* relative;  // the output after the call ("untouched" keeps its earlier text)
};

class RelativeDirTest : public CompletePathTest, public ::testing::WithParamInterface<RelativeDirCase> {};

TEST_P(RelativeDirTest, FindsThePathBetween) {
  const RelativeDirCase& c = GetParam();
  OrvYPathSpecDirR out;
  out.SetPath("untouched/");
  EXPECT_EQ(Dir(c.directory).GetRelativeDir(Dir(c.base), out), c.result) << c.directory << " in " << c.base;
  OrvZString stored;
  out.CopyTextTo(stored);
  EXPECT_EQ(S(stored), c.relative);
}

INSTANTIATE_TEST_SUITE_P(Table, RelativeDirTest,
                         ::testing::Values(RelativeDirCase{"/a/b/c/", "/a/", 0, "b/c/"},
                                           RelativeDirCase{"/a/b/c/", "/a/b/c/", 1, "untouched/"},
                                           RelativeDirCase{"/a/b/c/", "/x/", -1, "untouched/"},
                                           RelativeDirCase{"/a/b.old/c/", "/a/", 0, "b.old/c/"},
                                           RelativeDirCase{"/a/b/", "/", 0, "a/b/"},
                                           RelativeDirCase{"/", "/a/", -1, "untouched/"},
                                           RelativeDirCase{"/a/", "/a/b/", -1, "untouched/"},
                                           RelativeDirCase{"/ab/c/", "/a/", -1, "untouched/"}));

TEST_F(CompletePathTest, DirectoryTaggedTextRoundTrip) {
  const OrvYPathSpecDirA directory = Dir("/photos/2020/");
  OrvZString text;
  ASSERT_EQ(directory.CopyTextTo(text), 0);
  EXPECT_EQ(S(text), "000F\"/photos/2020/\"");
  OrvYPathSpecDirA restored;
  ASSERT_EQ(restored.SetText(text.GetString()), 0);
  EXPECT_TRUE(restored.IsSameDirectory(directory));
  EXPECT_EQ(S(restored.GetPath(true, false)), "/photos/2020");
}

TEST_F(CompletePathTest, DirectoryTaggedTextRefusals) {
  OrvYPathSpecDirA directory = Dir("/keep/");
  EXPECT_NE(directory.SetText(""), 0);
  EXPECT_FALSE(directory.IsSet());
  directory = Dir("/keep/");
  EXPECT_NE(directory.SetText("0FFF\"/a/\""), 0);
  EXPECT_FALSE(directory.IsSet());
  directory = Dir("/keep/");
  EXPECT_NE(directory.SetText("7003abc"), 0);
  EXPECT_FALSE(directory.IsSet());
  // A text too long for one entry writes none.
  const OrvYPathSpecDirA huge = Dir("/" + std::string(9300, 'd') + "/");
  OrvZString text;
  huge.CopyTextTo(text);
  EXPECT_EQ(S(text), "");
}

}  // namespace
