// Path texts: the stored and native forms, the path-text comparison, the tagged entries of the
// stored form, the file-kind tables, the split of a file name and the shortened display texts.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFileKind.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFolder.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecString.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string S(const OrvZString& text) { return std::string(OrvZString(text).GetString()); }

OrvZString Z(const std::string& text) { return OrvZString(text.c_str(), OrvZString::WHOLE_TEXT, 65001); }

// The process switches as the application sets them at start-up, restored afterwards.
class PathTextTest : public ::testing::Test {
 private:
  orvy_test::PathSettingsScope m_pathSettings;
};

// ---- stored and native forms ----

struct FormCase {
  const char* set;     // handed to SetText
  const char* stored;  // the stored text afterwards
  int32_t maxLength;   // for GetText
  const char* native;  // GetText's result
};

class StoredNativeFormTest : public PathTextTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(StoredNativeFormTest, SetTextKeepsBytesAndGetTextGivesTheNativeForm) {
  const FormCase& c = GetParam();
  OrvYPathSpecString text;
  ASSERT_EQ(text.SetText(c.set), 0);
  OrvZString stored;
  text.CopyTextTo(stored);
  EXPECT_EQ(S(stored), c.stored);
  OrvZString native;
  text.GetText(native, c.maxLength);
  EXPECT_EQ(S(native), c.native);
  EXPECT_EQ(native.GetCodePage(), 65001);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredNativeFormTest,
                         ::testing::Values(FormCase{"/home/ann/Pictures/", "/home/ann/Pictures/", -1,
                                                    "/home/ann/Pictures"},
                                           FormCase{"/home/ann/Pictures/", "/home/ann/Pictures/", 5, "/home"},
                                           FormCase{"/home/ann/Pictures/", "/home/ann/Pictures/", 0, ""},
                                           // The root keeps its only separator.
                                           FormCase{"/", "/", -1, "/"},
                                           // "\" is a file-name byte on this system and is never rewritten.
                                           FormCase{"/data/a\\b.jpg", "/data/a\\b.jpg", -1, "/data/a\\b.jpg"},
                                           // Drive letters of stored data from Windows are plain text here.
                                           FormCase{"C:/Photos/", "C:/Photos/", -1, "C:/Photos"},
                                           // Repeated separators and dot components are not the text object's business.
                                           FormCase{"/a//./b/", "/a//./b/", -1, "/a//./b"}, FormCase{"", "", -1, ""}));

TEST_F(PathTextTest, NullTextEmptiesTheObject) {
  OrvYPathSpecString text;
  text.SetText("/x/");
  ASSERT_TRUE(text.IsSet());
  text.SetText(nullptr);
  EXPECT_FALSE(text.IsSet());
}

// A complete path follows the process default until its first use; a text object fixes it at once.
TEST_F(PathTextTest, CodePageIsFixedAtFirstUse) {
  OrvYPathSpecUnicode::s_nDefaultCodePage = -1;
  OrvYPathSpecA path;
  const OrvYPathSpecString text;
  EXPECT_FALSE(path.IsCodePageSet());
  OrvYPathSpecUnicode::s_nDefaultCodePage = 65001;
  EXPECT_EQ(path.GetCodePage(), 65001);
  EXPECT_EQ(text.GetCodePage(), -1);
  OrvYPathSpecUnicode::s_nDefaultCodePage = 932;
  EXPECT_EQ(path.GetCodePage(), 65001);
}

// ---- path-text comparison ----

struct SameTextCase {
  const char* a;
  const char* b;
  bool same;
};

class SamePathTextTest : public PathTextTest, public ::testing::WithParamInterface<SameTextCase> {};

TEST_P(SamePathTextTest, ComparesAsTheFileSystemDoes) {
  const SameTextCase& c = GetParam();
  EXPECT_EQ(OrvYPathSpecUtil::IsSamePathText(Z(c.a), Z(c.b)), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(OrvYPathSpecUtil::IsSamePathText(Z(c.b), Z(c.a)), c.same);
  // Text objects follow the same rule while the byte comparison is switched on.
  OrvYPathSpecString a;
  OrvYPathSpecString b;
  a.SetText(c.a);
  b.SetText(c.b);
  EXPECT_EQ(a.IsEqual(b), c.same);
  EXPECT_EQ(a.IsNotEqual(b), !c.same);
}

INSTANTIATE_TEST_SUITE_P(Table, SamePathTextTest,
                         ::testing::Values(SameTextCase{"/a/b.jpg", "/a/b.jpg", true}, SameTextCase{"", "", true},
                                           // Linux names are case-sensitive.
                                           SameTextCase{"/a/B.jpg", "/a/b.jpg", false},
                                           SameTextCase{"/A/b.jpg", "/a/b.jpg", false},
                                           // "\" names another file than "/".
                                           SameTextCase{"/a\\b", "/a/b", false}, SameTextCase{"/a", "/a/", false},
                                           SameTextCase{"/\xC3\xA9t\xC3\xA9", "/\xC3\xA9t\xC3\xA9", true},
                                           SameTextCase{"/\xC3\xA9", "/\xC3\x89", false}));

TEST_F(PathTextTest, WithoutByteCompareTextsCompareIgnoringAsciiCase) {
  OrvYPathSpecUtil::s_bByteCompare = 0;
  OrvYPathSpecString a;
  OrvYPathSpecString b;
  a.SetText("/A/b");
  b.SetText("/a/B");
  EXPECT_TRUE(a.IsEqual(b));
  b.SetText("/a\\b");
  EXPECT_FALSE(a.IsEqual(b));
}

struct FileEqualCase {
  const char* a;
  const char* b;
  bool same;
};

class FileNameEqualityTest : public PathTextTest, public ::testing::WithParamInterface<FileEqualCase> {};

// Base names follow the file system; the kind is matched without regard to letter case, as the
// extension table is.
TEST_P(FileNameEqualityTest, BaseNameExactKindIgnoringCase) {
  const FileEqualCase& c = GetParam();
  const OrvYPathSpecFile a(c.a);
  const OrvYPathSpecFile b(c.b);
  EXPECT_EQ(a.IsEqualFile(b), c.same) << c.a << " / " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Table, FileNameEqualityTest,
                         ::testing::Values(FileEqualCase{"a.JPG", "a.jpg", true}, FileEqualCase{"a.jpg", "a.jpg", true},
                                           FileEqualCase{"A.jpg", "a.jpg", false},
                                           FileEqualCase{"a.jpg", "a.tif", false}, FileEqualCase{"a", "a.", false}));

// ---- tagged entries ----

TEST_F(PathTextTest, TaggedEntryLengths) {
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeTaggedEntry('0', Z("abc"))), "0003abc");
  const std::string content300(300, 'x');
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeTaggedEntry('1', Z(content300))), "112C" + content300);
  const std::string content9215(9215, 'y');
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeTaggedEntry('0', Z(content9215))), "0ZFF" + content9215);
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeTaggedEntry('0', Z(std::string(9216, 'z')))), "");
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeTaggedEntry('0', Z(""))), "");
}

TEST_F(PathTextTest, TaggedEntryTakesTheContentsCodePage) {
  const OrvZString content("abc", OrvZString::WHOLE_TEXT, 65530);
  EXPECT_EQ(OrvYPathSpecUtil::MakeTaggedEntry('0', content).GetCodePage(), 65530);
}

struct LengthCase {
  const char* characters;
  int32_t length;
};

class TaggedLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TaggedLengthTest, ReadsTheThreeLengthCharacters) {
  EXPECT_EQ(OrvYPathSpecUtil::ReadTaggedLength(GetParam().characters), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Table, TaggedLengthTest,
                         ::testing::Values(LengthCase{"003", 3}, LengthCase{"12C", 300}, LengthCase{"12c", 300},
                                           LengthCase{"ZFF", 9215}, LengthCase{"zff", 9215},
                                           // Any other character counts 255.
                                           LengthCase{"!00", 255 * 256}, LengthCase{"00-", 255}));

struct ReaderCase {
  const char* text;
  uint16_t status;
};

class StoredPathReaderTest : public PathTextTest, public ::testing::WithParamInterface<ReaderCase> {};

// Every malformed stored path is refused and leaves the path empty, never half set.
TEST_P(StoredPathReaderTest, RefusesMalformedEntriesAndLeavesThePathEmpty) {
  OrvYPathSpecA path;
  ASSERT_EQ(path.SetPath("/before/a.jpg"), 0);
  EXPECT_EQ(path.Deserialize(GetParam().text, true), GetParam().status);
  EXPECT_FALSE(path.IsValid());
  EXPECT_EQ(S(path.GetPath(true, true)), "");
}

INSTANTIATE_TEST_SUITE_P(Table, StoredPathReaderTest,
                         ::testing::Values(ReaderCase{"2003abc", 0xFFFF}, ReaderCase{"0FFF\"/a/b\"", 0xFFFC},
                                           ReaderCase{"00", 0xFFFC}, ReaderCase{"0", 0xFFFC},
                                           // A good entry followed by a bad one: nothing stays.
                                           ReaderCase{"000A\"/a/b.jpg\"x", 0xFFFF},
                                           ReaderCase{"0005\"/a/\"0003", 0xFFFC}));

TEST_F(PathTextTest, EmptyStoredPathGivesAnEmptyPath) {
  OrvYPathSpecA path;
  path.SetPath("/x/y.jpg");
  EXPECT_EQ(path.Deserialize("", true), 0);
  EXPECT_FALSE(path.IsValid());
}

// ---- file kinds ----

struct KindCase {
  const char* extension;
  int32_t code;
};

class FileKindTableTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKindTableTest, EveryExtensionGivesItsCodeInAnyCase) {
  const KindCase& c = GetParam();
  EXPECT_EQ(OrvYPathSpecFileKind(c.extension).GetFileType(), c.code) << c.extension;
  std::string upper = c.extension;
  for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(OrvYPathSpecFileKind(upper.c_str()).GetFileType(), c.code) << upper;
  // The reverse list of the code names this extension.
  OrvZListTemplate<OrvYPathSpecFileKind> kinds;
  if (c.code >= 500 && c.code <= 510) {
    EXPECT_EQ(OrvYPathSpecUtil::GetFileKinds(kinds, c.code), 0xFFFF);
    EXPECT_EQ(kinds.GetCount(), 0);
    return;
  }
  ASSERT_EQ(OrvYPathSpecUtil::GetFileKinds(kinds, c.code), 0);
  bool listed = false;
  for (int32_t i = 0; i < kinds.GetCount(); ++i) {
    const OrvYPathSpecFileKind& kind = *kinds.GetAt(i);
    EXPECT_EQ(kind.GetCode(), -1);
    if (S(kind.GetText()) == c.extension) listed = true;
  }
  EXPECT_TRUE(listed) << c.extension;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileKindTableTest,
    ::testing::Values(KindCase{".tif", 100}, KindCase{".tiff", 100}, KindCase{".jpg", 101}, KindCase{".jpeg", 101},
                      KindCase{".jpe", 101}, KindCase{".thm", 102}, KindCase{".raw", 110},
                      KindCase{".vantorexraw", 111}, KindCase{".bay", 111}, KindCase{".by2", 111},
                      KindCase{".dng", 120}, KindCase{".psd", 150}, KindCase{".orf", 222}, KindCase{".pef", 242},
                      KindCase{".nef", 212}, KindCase{".nrw", 213}, KindCase{".mrw", 232}, KindCase{".raf", 252},
                      KindCase{".crw", 202}, KindCase{".dcr", 272}, KindCase{".kdc", 273}, KindCase{".mef", 282},
                      KindCase{".prv", 283}, KindCase{".erf", 302}, KindCase{".cr2", 204}, KindCase{".zrp", 500},
                      KindCase{".zrt", 501}, KindCase{".zrj", 502}, KindCase{".zro", 503}, KindCase{".zri", 510},
                      KindCase{".sr2", 322}, KindCase{".arw", 332}, KindCase{".x3f", 360}, KindCase{".mos", 370},
                      KindCase{".rw2", 313}, KindCase{".rwl", 314}, KindCase{".srw", 384}, KindCase{".pgm", 600},
                      KindCase{".fff", 340}, KindCase{".3fr", 341}, KindCase{".ori", 223}, KindCase{".ztf", 520},
                      KindCase{".zt6", 520}, KindCase{".arq", 333}, KindCase{".cr3", 205}));

TEST(FileKindTest, UnknownAndEmptyExtensions) {
  EXPECT_EQ(OrvYPathSpecFileKind("").GetFileType(), 0);
  EXPECT_EQ(OrvYPathSpecFileKind(nullptr).GetFileType(), 0);
  EXPECT_EQ(OrvYPathSpecFileKind(".jfif").GetFileType(), -1);
  EXPECT_EQ(OrvYPathSpecFileKind("jpg").GetFileType(), -1);
  EXPECT_EQ(OrvYPathSpecFileKind(".").GetFileType(), -1);
}

TEST(FileKindTest, ReverseListsKeepTheirOrder) {
  const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {{100, {".tif", ".tiff"}},
                                                                           {101, {".jpg", ".jpeg", ".jpe"}},
                                                                           {111, {".vantorexraw", ".bay", ".by2"}},
                                                                           {520, {".ztf", ".zt6"}}};
  for (const auto& [code, extensions] : cases) {
    OrvZListTemplate<OrvYPathSpecFileKind> kinds;
    ASSERT_EQ(OrvYPathSpecUtil::GetFileKinds(kinds, code), 0);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < kinds.GetCount(); ++i) listed.push_back(S(kinds.GetAt(i)->GetText()));
    EXPECT_EQ(listed, extensions) << code;
  }
}

TEST(FileKindTest, CodesWithoutExtensionsGiveAnEmptyList) {
  for (const int32_t code : {-1, 0, 99, 121, 500, 505, 510}) {
    OrvZListTemplate<OrvYPathSpecFileKind> kinds;
    kinds.AddTail(OrvYPathSpecFileKind(".old"));
    EXPECT_EQ(OrvYPathSpecUtil::GetFileKinds(kinds, code), 0xFFFF) << code;
    EXPECT_EQ(kinds.GetCount(), 0) << code;
  }
}

struct BaseTypeCase {
  int32_t code;
  int32_t base;
};

class BaseFileTypeTest : public ::testing::TestWithParam<BaseTypeCase> {};

TEST_P(BaseFileTypeTest, FoldsDetailedCodes) {
  EXPECT_EQ(OrvYPathSpecUtil::GetBaseFileType(GetParam().code), GetParam().base) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Table, BaseFileTypeTest,
                         ::testing::Values(BaseTypeCase{100, 100}, BaseTypeCase{200, 100}, BaseTypeCase{348, 100},
                                           BaseTypeCase{400, 100}, BaseTypeCase{101, 101}, BaseTypeCase{349, 101},
                                           BaseTypeCase{610, 101}, BaseTypeCase{262, 110}, BaseTypeCase{292, 110},
                                           BaseTypeCase{121, 120}, BaseTypeCase{204, 204}, BaseTypeCase{352, 352},
                                           BaseTypeCase{600, 600}, BaseTypeCase{223, -1}, BaseTypeCase{500, -1},
                                           BaseTypeCase{520, -1}, BaseTypeCase{0, -1}, BaseTypeCase{-1, -1}));

TEST(FileKindTest, StoredCodeIsResetByEveryTextChangeAndCarriedByCopy) {
  OrvYPathSpecFileKind kind(".cr2");
  EXPECT_EQ(kind.GetCode(), -1);
  kind.SetCode(204);
  OrvYPathSpecFileKind copy;
  copy.Copy(kind);
  EXPECT_EQ(copy.GetCode(), 204);
  kind.MakeUpper();
  EXPECT_EQ(kind.GetCode(), 204);
  EXPECT_EQ(S(kind.GetText()), ".CR2");
  kind.SetText(".cr2");
  EXPECT_EQ(kind.GetCode(), -1);
}

// ---- file names ----

struct SplitCase {
  const char* name;
  const char* base;
  const char* kind;
};

class FileNameSplitTest : public PathTextTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(FileNameSplitTest, SplitsAtTheLastDot) {
  const SplitCase& c = GetParam();
  OrvYPathSpecFile file;
  ASSERT_EQ(file.SetFileName(c.name), 0);
  EXPECT_EQ(S(file.GetBaseName()), c.base);
  EXPECT_EQ(S(file.GetKind().GetText()), c.kind);
  EXPECT_EQ(S(file.GetName()), c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, FileNameSplitTest,
                         ::testing::Values(SplitCase{"IMG_0001.JPG", "IMG_0001", ".JPG"},
                                           SplitCase{"archive.tar.gz", "archive.tar", ".gz"},
                                           SplitCase{".profile", "", ".profile"}, SplitCase{"name.", "name", "."},
                                           SplitCase{"README", "README", ""}));

TEST_F(PathTextTest, SetNameStringKeepsTheKind) {
  OrvYPathSpecFile file("IMG_0001.JPG");
  file.SetNameString(Z("IMG_0002"));
  EXPECT_EQ(S(file.GetName()), "IMG_0002.JPG");
}

TEST_F(PathTextTest, FolderNameKeepsItsDots) {
  OrvYPathSpecFolder folder;
  folder.SetFolderName("Photos.2020");
  EXPECT_EQ(S(folder.GetBaseName()), "Photos.2020");
  EXPECT_EQ(S(folder.GetKind().GetText()), "");
}

// ---- shortened display texts ----

struct ShortCase {
  int32_t maxLength;
  const char* text;
};

class FileNameDisplayTest : public PathTextTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(FileNameDisplayTest, KeepsTheKindWholeWhileItFits) {
  const OrvYPathSpecFile file("IMG_0001.JPG");
  OrvZString out;
  file.GetText(out, GetParam().maxLength);
  EXPECT_EQ(S(out), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FileNameDisplayTest,
                         ::testing::Values(ShortCase{6, "IM.JPG"}, ShortCase{4, ".JPG"}, ShortCase{3, ".JP"},
                                           ShortCase{-1, "IMG_0001.JPG"}, ShortCase{0, ""}));

class DirectoryDisplayTest : public PathTextTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(DirectoryDisplayTest, CutsAtTheFront) {
  OrvYPathSpecDirA directory;
  directory.SetPath("/photos/2020/Summer/");
  OrvZString out;
  directory.GetText(out, GetParam().maxLength);
  EXPECT_EQ(S(out), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DirectoryDisplayTest,
                         ::testing::Values(ShortCase{10, ".../Summer"}, ShortCase{-1, "/photos/2020/Summer"},
                                           ShortCase{19, "/photos/2020/Summer"}, ShortCase{18, "...tos/2020/Summer"},
                                           ShortCase{2, ""}, ShortCase{0, ""}, ShortCase{3, "..."}));

class PathDisplayTest : public PathTextTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(PathDisplayTest, KeepsTheFileNameAndCutsTheDirectory) {
  OrvYPathSpecA path;
  ASSERT_EQ(path.SetPath("/photos/2020/IMG_0001.JPG"), 0);
  OrvZString out;
  path.GetText(out, GetParam().maxLength);
  EXPECT_EQ(S(out), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, PathDisplayTest,
                         ::testing::Values(ShortCase{-1, "/photos/2020/IMG_0001.JPG"},
                                           ShortCase{20, "...2020/IMG_0001.JPG"}, ShortCase{13, "IMG_0001.JPG"},
                                           ShortCase{6, "IM.JPG"}));

TEST_F(PathTextTest, RelativePathDisplayText) {
  OrvYPathSpecR relative;
  ASSERT_EQ(relative.SetPath("2020/Summer/IMG_0001.JPG"), 0);
  OrvZString out;
  relative.CopyTextTo(out);
  EXPECT_EQ(S(out), "2020/Summer/IMG_0001.JPG");
  relative.GetText(out, -1);
  EXPECT_EQ(S(out), "2020/Summer/IMG_0001.JPG");
  relative.GetText(out, 20);
  EXPECT_EQ(S(out), "2020/Su/IMG_0001.JPG");
  relative.GetText(out, 13);
  EXPECT_EQ(S(out), "IMG_0001.JPG");
}

}  // namespace
