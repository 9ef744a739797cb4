// Functions on wide path texts (name, extension, parent, root, separators, blanks, case, hex
// texts), the path-component splitter, the file finder and the file class with its open flags.
#include "OrvBasicLibs/OrvY/OrvYFile.h"
#include "OrvBasicLibs/OrvY/OrvYFileFind.h"
#include "OrvBasicLibs/OrvY/OrvYFullPath.h"
#include "OrvBasicLibs/OrvY/OrvYPathComponents.h"
#include "OrvBasicLibs/OrvY/OrvYPathText.h"
#include "platform/FileError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvtest::ScratchFolder;

CStringW W(const std::u16string& text) { return CStringW(text.data(), static_cast<int>(text.size())); }
std::u16string U(const CStringW& text) { return std::u16string(text.GetString()); }
std::u16string WideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::string Narrow(const std::u16string& wide) { return std::string(wide.begin(), wide.end()); }

struct NameCase {
  std::u16string path;
  std::u16string name;
  std::u16string withoutExtension;
  std::u16string extension;  // without the dot
};

class FileNameTextTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTextTest, NameAndExtension) {
  const NameCase& c = GetParam();
  EXPECT_EQ(U(OrvYGetFileNameText(W(c.path), false)), c.name);
  EXPECT_EQ(U(OrvYGetFileNameText(W(c.path), true)), c.withoutExtension);
  EXPECT_EQ(U(OrvYGetExtensionText(W(c.path), false)), c.extension);
  EXPECT_EQ(U(OrvYGetExtensionText(W(c.path), true)), c.extension.empty() ? u"" : u"." + c.extension);
}

INSTANTIATE_TEST_SUITE_P(Table, FileNameTextTest,
                         ::testing::Values(NameCase{u"/a/b/c.jpg", u"c.jpg", u"c", u"jpg"},
                                           NameCase{u"/a/archive.tar.gz", u"archive.tar.gz", u"archive.tar", u"gz"},
                                           NameCase{u"/a/Photos/", u"Photos", u"Photos", u""},
                                           NameCase{u"/a/name.", u"name.", u"name.", u""},
                                           NameCase{u"/a/.profile", u".profile", u"", u"profile"},
                                           NameCase{u"README", u"README", u"README", u""},
                                           NameCase{u"/a/b\\c.jpg", u"b\\c.jpg", u"b\\c", u"jpg"}));

TEST(PathTextFunctionsTest, SeparatorsRootAndParent) {
  EXPECT_EQ(U(OrvYRemoveBackslash(W(u"/a/b/"))), u"/a/b");
  EXPECT_EQ(U(OrvYRemoveBackslash(W(u"/a/b"))), u"/a/b");
  EXPECT_EQ(U(OrvYRemoveBackslash(W(u"/"))), u"/");
  EXPECT_EQ(U(OrvYGetPathRootText(W(u"/a/b"), false)), u"");
  EXPECT_EQ(U(OrvYGetPathRootText(W(u"/a/b"), true)), u"/");
  EXPECT_EQ(U(OrvYGetPathRootText(W(u"a"), false)), u"");
  EXPECT_EQ(U(OrvYGetParentDirText(W(u"/a/./b/../c/d.jpg"), false)), u"/a/c");
  EXPECT_EQ(U(OrvYGetParentDirText(W(u"/a/./b/../c/d.jpg"), true)), u"/a/c/");
  EXPECT_EQ(U(OrvYGetParentDirText(W(u"/d.jpg"), false)), u"/");
}

TEST(PathTextFunctionsTest, IsDirectoryAsksTheFileSystem) {
  ScratchFolder scratch;
  ScratchFolder::Put(scratch.PathOf("file"), "x");
  EXPECT_TRUE(OrvYIsDirectory(W(WideOf(scratch.Path()))));
  EXPECT_FALSE(OrvYIsDirectory(W(WideOf(scratch.PathOf("file")))));
  EXPECT_FALSE(OrvYIsDirectory(W(WideOf(scratch.PathOf("missing")))));
}

TEST(PathTextFunctionsTest, BlanksAndCase) {
  EXPECT_EQ(U(OrvYTrimSpaces(W(u"  a b  "))), u"a b");
  EXPECT_EQ(U(OrvYTrimSpaces(W(u"   "))), u" ");
  EXPECT_EQ(U(OrvYTrimSpaces(W(u""))), u"");
  EXPECT_EQ(U(OrvYTrimSpaces(W(u"\ta\t "))), u"\ta\t");
  EXPECT_EQ(U(OrvYToLowerCopy(W(u"AbC\u00C9\u0100Z"))), u"abc\u00C9\u0100z");
  EXPECT_EQ(U(OrvYToUpperCopy(W(u"aBc\u00E9\u0101z"))), u"ABC\u00E9\u0101Z");
  std::u16string text = u"MiXeD\u0130";
  OrvYToLowerInPlace(text.data());
  EXPECT_EQ(text, u"mixed\u0130");
}

TEST(PathTextFunctionsTest, ExtensionLists) {
  EXPECT_TRUE(OrvYHasExtensionIn("a.JPG", ".tif", ".jpg", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(OrvYHasExtensionIn("a.jpeg", ".tif", ".jpg", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(OrvYHasExtensionIn("jpg", ".jpg", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(OrvYHasExtensionIn("a.jpg", static_cast<const char*>(nullptr)));
  EXPECT_TRUE(OrvYHasExtensionIn("archive.tar.GZ", ".gz", static_cast<const char*>(nullptr)));
}

struct HexCase {
  std::u16string text;
  uint64_t value;
};

class HexNumberTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexNumberTest, Parses) { EXPECT_EQ(OrvYParseHexText(W(GetParam().text)), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Table, HexNumberTest,
                         ::testing::Values(HexCase{u"0x1f", 31}, HexCase{u"0X1F", 31}, HexCase{u"1F", 0},
                                           HexCase{u"0X", 0}, HexCase{u"0X1G", 0}, HexCase{u"a0X1", 0},
                                           HexCase{u"0XFFFFFFFFFFFFFFFF", UINT64_MAX},
                                           HexCase{u"0X10000000000000001", 1}));

TEST(PathTextFunctionsTest, HexFormat) {
  EXPECT_EQ(U(OrvYFormatHexText(255)), u"0XFF");
  EXPECT_EQ(U(OrvYFormatHexText(0)), u"0X0");
  EXPECT_EQ(U(OrvYFormatHexText(UINT64_MAX)), u"0XFFFFFFFFFFFFFFFF");
  EXPECT_EQ(OrvYParseHexText(OrvYFormatHexText(0x123456789ABCDEFull)), 0x123456789ABCDEFull);
}

// ---- path components ----

struct ComponentsCase {
  std::u16string text;
  bool normalise;
  std::vector<std::u16string> components;
  std::u16string last;
};

class PathComponentsTest : public ::testing::TestWithParam<ComponentsCase> {};

TEST_P(PathComponentsTest, SplitsAndNormalises) {
  const ComponentsCase& c = GetParam();
  OrvYPathComponents parts(c.text.c_str(), c.normalise);
  EXPECT_EQ(parts.m_root, u"");
  EXPECT_EQ(parts.m_components, c.components);
  EXPECT_EQ(parts.m_last, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathComponentsTest,
    ::testing::Values(
        // The last element is read whole.
        ComponentsCase{u"/a/file.jpg", false, {u"/", u"a/"}, u"file.jpg"},
        ComponentsCase{u"/a/b/", false, {u"/", u"a/"}, u"b"},
        ComponentsCase{u"/a/./b/../c/", true, {u"/", u"a/"}, u"c"}, ComponentsCase{u"/../x/", true, {u"/"}, u"x"},
        ComponentsCase{u"../../a/../", true, {u"../", u"../", u"a/", u"../"}, u""},
        ComponentsCase{u"/a//b/c", false, {u"/", u"a/", u"b/"}, u"c"},
        // Characters beyond any single-byte code page stay as they are.
        ComponentsCase{u"/\u00E4\u65E5/\u00FC\u0416.jpg", false, {u"/", u"\u00E4\u65E5/"}, u"\u00FC\u0416.jpg"},
        ComponentsCase{u"", false, {}, u""}));

TEST(PathComponentsTest, DirectoryText) {
  OrvYPathComponents parts(u"/a/b/c/", false);
  EXPECT_EQ(U(parts.GetDirectory(1)), u"/");
  EXPECT_EQ(U(parts.GetDirectory(2)), u"/a/");
  EXPECT_EQ(U(parts.GetDirectory(-1)), u"/a/b/");
  EXPECT_EQ(std::u16string(parts.GetFileName()), u"c");
  OrvYPathComponents directory(u"/a/", false);
  EXPECT_EQ(directory.GetFileName() != nullptr ? std::u16string(directory.GetFileName()) : u"", u"a");
  OrvYPathComponents none(nullptr, false);
  EXPECT_EQ(none.GetFileName(), nullptr);
}

TEST(PathComponentsTest, AppendAndCopy) {
  OrvYPathComponents parts(u"/a/b", false);
  ASSERT_TRUE(parts.Append(u"c/../d/e.jpg", true));
  EXPECT_EQ(U(parts.GetDirectory(-1)), u"/a/d/");
  EXPECT_EQ(std::u16string(parts.GetFileName()), u"e.jpg");
  const OrvYPathComponents copy(parts);
  EXPECT_EQ(copy.m_components, parts.m_components);
  EXPECT_EQ(copy.m_last, parts.m_last);
}

// ---- file finder ----

TEST(FileFindTest, RootAndFullPathsOfEntries) {
  ScratchFolder scratch;
  ScratchFolder::Put(scratch.PathOf("a.jpg"), "x");
  ScratchFolder::Put(scratch.PathOf("b.jpg"), "x");
  OrvYFileFind find;
  BOOL more = find.FindFile(WideOf(scratch.PathOf("*.*")).c_str());
  ASSERT_TRUE(more);
  EXPECT_EQ(Narrow(U(find.GetRoot())), scratch.Path() + "/");
  std::vector<std::string> paths;
  while (more) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    paths.push_back(Narrow(U(find.GetFilePath())));
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{scratch.PathOf("a.jpg"), scratch.PathOf("b.jpg")}));
  OrvYFileFind none;
  EXPECT_FALSE(none.FindFile(WideOf(scratch.PathOf("missing/*.*")).c_str()));
}

// A failed step that is not the end counts as a step; a second failure in a row ends the loop, so
// a listing that cannot go on does not spin for ever.
TEST(FileFindTest, FailedStepsAndTheEnd) {
  OrvYFileFind broken;  // no search: every step fails with the error the thread holds
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_TRUE(broken.FindNextFile());
  EXPECT_FALSE(broken.FindNextFile());
  OrvYFileFind ended;
  SetLastError(ERROR_NO_MORE_FILES);
  EXPECT_FALSE(ended.FindNextFile());
}

TEST(FileFindTest, RootOfASearchInTheRootFolder) {
  OrvYFileFind find;
  ASSERT_TRUE(find.FindFile(u"/*"));
  EXPECT_EQ(U(find.GetRoot()), u"/");
}

// ---- file class ----

class FileOpenTest : public ::testing::Test {
 protected:
  std::u16string In(const std::string& name) const { return WideOf(m_scratch.PathOf(name)); }
  ScratchFolder m_scratch;
};

TEST_F(FileOpenTest, CreateTruncatesAnExistingFile) {
  ScratchFolder::Put(m_scratch.PathOf("a.txt"), "old contents");
  OrvYFile file;
  ASSERT_TRUE(file.Open(In("a.txt").c_str(), 0x1001));
  EXPECT_EQ(Narrow(U(file.m_strFileName)), m_scratch.PathOf("a.txt"));
  file.Close();
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("a.txt")), "");
  OrvYFile created;
  ASSERT_TRUE(created.Open(In("new.txt").c_str(), 0x1001));
  created.Close();
  EXPECT_TRUE(ScratchFolder::Exists(m_scratch.PathOf("new.txt")));
}

TEST_F(FileOpenTest, OpenOrCreateKeepsTheContents) {
  ScratchFolder::Put(m_scratch.PathOf("a.txt"), "keep");
  OrvYFile file;
  ASSERT_TRUE(file.Open(In("a.txt").c_str(), 0x3001));
  file.Close();
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("a.txt")), "keep");
}

TEST_F(FileOpenTest, OpenExistingFailsForAMissingFileWithTheRecordFilled) {
  ScratchFolder::Put(m_scratch.PathOf("a.txt"), "x");
  OrvYFile file;
  EXPECT_TRUE(file.Open(In("a.txt").c_str(), 0x0022));
  file.Close();
  OrvYFile missing;
  CFileException error;
  EXPECT_FALSE(missing.Open(In("missing.txt").c_str(), 0x0022, &error));
  EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(Narrow(U(error.m_strFileName)), m_scratch.PathOf("missing.txt"));
  EXPECT_EQ(missing.m_hFile, CFile::hFileNull);
  EXPECT_FALSE(ScratchFolder::Exists(m_scratch.PathOf("missing.txt")));
}

TEST(FullPathTest, RelativeNamesGetTheWorkingDirectory) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  WCHAR buffer[MAX_PATH];
  OrvYFullPath(buffer, u"sub/../x.txt");
  const std::string base = std::string(cwd) == "/" ? "" : std::string(cwd);
  if (base.size() + 7 < MAX_PATH) {
    EXPECT_EQ(Narrow(buffer), base + "/x.txt");
  }
  const std::u16string longName = u"/" + std::u16string(400, u'n');
  EXPECT_FALSE(OrvYFullPath(buffer, longName.c_str()));
  EXPECT_EQ(std::char_traits<WCHAR>::length(buffer), static_cast<size_t>(MAX_PATH - 1));
}

}  // namespace
