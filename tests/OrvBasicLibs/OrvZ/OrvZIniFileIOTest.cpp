#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"

#include "OrvBasicLibs/OrvY/OrvZPathSpecA.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

// The sections as "name{key=value;...}" in list order, joined by blanks.
std::string Dump(const OrvZIniFileIO& file) {
  std::string out;
  for (int32_t i = 0; i < file.GetSectionCount(); ++i) {
    const OrvZIniFileIOSection* section = file.GetSectionAt(i);
    if (i > 0) out += ' ';
    out += OrvZString(section->Name()).GetString();
    out += '{';
    for (int32_t j = 0; j < section->GetCount(); ++j) {
      OrvZString key;
      OrvZString value;
      section->GetItem(j, &key, &value);
      if (j > 0) out += ';';
      out += key.GetString();
      out += '=';
      out += value.GetString();
    }
    out += '}';
  }
  return out;
}

int32_t ReadText(OrvZIniFileIO& file, const std::string& text, int32_t* positionAfter = nullptr) {
  OrvZStorageMemBrowse storage(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  const int32_t status = file.Read(&storage);
  if (positionAfter != nullptr) *positionAfter = storage.GetPosition();
  return status;
}

std::string WrittenText(OrvZIniFileIO& file, bool endMarker, int32_t* status) {
  OrvZStorageMemoryWrite storage;
  *status = file.Write(&storage, endMarker);
  return std::string(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
}

struct ParseCase {
  const char* name;
  std::string text;
  const char* expected;
};

class IniParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParseTest, ReadsSectionsAndItems) {
  OrvZIniFileIO file;
  EXPECT_EQ(0, ReadText(file, GetParam().text));
  EXPECT_EQ(GetParam().expected, Dump(file));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniParseTest,
    ::testing::Values(ParseCase{"BlanksAroundEquals", "[S]\r\n  key \t=  value \r\n", "S{key=value}"},
                      ParseCase{"SecondEqualsInValue", "[S]\r\na=b=c\r\n", "S{a=b=c}"},
                      ParseCase{"EqualsFirstIgnored", "[S]\r\n=x\r\n   =y\r\nk=v\r\n", "S{k=v}"},
                      ParseCase{"LineWithoutEqualsIgnored", "[S]\r\njust text\r\nk=v\r\n", "S{k=v}"},
                      ParseCase{"CommentCutsValue", "[S]\r\nkey=val ; note\r\n", "S{key=val}"},
                      ParseCase{"CommentInsideQuotesKept", "[S]\r\nk=\"a;b\" ; c\r\n", "S{k=\"a;b\"}"},
                      ParseCase{"UnclosedQuoteKeepsRest", "[S]\r\nk=\"a;b ; c\r\n", "S{k=\"a;b ; c}"},
                      ParseCase{"CommentLineAfterBlanks", "[S]\r\n   ; note=1\r\nk=v\r\n", "S{k=v}"},
                      ParseCase{"CommentLine", "[S]\r\n;k=v\r\nj=w\r\n", "S{j=w}"},
                      ParseCase{"TextAfterHeaderIgnored", "[Sec] more\r\nk=v\r\n", "Sec{k=v}"},
                      ParseCase{"BlanksInsideBracketsKept", "[ Sec ]\r\nk=v\r\n", " Sec {k=v}"},
                      ParseCase{"HeaderWithoutBracket", "[Sec\r\nk=v\r\n", "Sec{k=v}"},
                      ParseCase{"EmptyName", "[]\r\nk=v\r\n", "{k=v}"},
                      ParseCase{"CarriageReturnsOnly", "[S]\rk=v\rj=w", "S{k=v;j=w}"},
                      ParseCase{"LineFeedsOnly", "[S]\nk=v\nj=w\n", "S{k=v;j=w}"},
                      ParseCase{"LineFeedCarriageReturn", "[S]\n\rk=v\n\rj=w\n\r", "S{k=v;j=w}"},
                      ParseCase{"DoubledBreaksGiveEmptyLines", "[S]\r\rk=v\n\nj=w\r\n\r\n", "S{k=v;j=w}"},
                      ParseCase{"MixedBreaks", "[S]\r\nk=v\rj=w\nx=y\n\rz=1", "S{k=v;j=w;x=y;z=1}"},
                      ParseCase{"RepeatedKeyKeepsFirstPlaceLastValue", "[S]\r\nk=1\r\nj=2\r\nk=3\r\n", "S{k=3;j=2}"},
                      ParseCase{"RepeatedSectionReplacesWhole", "[A]\r\na=1\r\n[B]\r\nb=1\r\n[A]\r\nc=2\r\n",
                                "A{c=2} B{b=1}"},
                      ParseCase{"NamesDifferingInCase", "[abc]\r\nx=1\r\n[ABC]\r\ny=2\r\n", "abc{x=1} ABC{y=2}"},
                      ParseCase{"KeysAreCaseSensitive", "[S]\r\nKey=1\r\nkey=2\r\n", "S{Key=1;key=2}"},
                      ParseCase{"LinesBeforeFirstHeaderIgnored", "k=v\r\n[S]\r\na=b\r\n", "S{a=b}"},
                      ParseCase{"EmptyValueAllowed", "[S]\r\nk=\r\n", "S{k=}"},
                      ParseCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S{k=v}"},
                      ParseCase{"EndMarkerAnyCase", "[S]\r\nk=v\r\n[end_Of_IniFile_Area]\r\n[T]\r\nx=y\r\n", "S{k=v}"},
                      ParseCase{"NoFinalLineBreak", "[S]\r\nk=v", "S{k=v}"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

class IniNoSectionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(IniNoSectionTest, ReadFailsAndLeavesFileEmpty) {
  OrvZIniFileIO file;
  ReadText(file, "[Old]\r\nk=v\r\n");
  EXPECT_EQ(-1, ReadText(file, GetParam()));
  EXPECT_EQ(0, file.GetSectionCount());
}

INSTANTIATE_TEST_SUITE_P(Table, IniNoSectionTest,
                         ::testing::Values(std::string(), std::string("; only a comment\r\nk=v\r\n"),
                                           std::string("[END_OF_INIFILE_AREA]\r\n[S]\r\nk=v\r\n"),
                                           // a mark not at the start is an ordinary byte
                                           std::string("\r\n\xEF\xBB\xBF[S]\r\n")));

TEST(OrvZIniFileIO, ReadStopsJustAfterTheEndMarkerLine) {
  const std::string ini = "[S]\r\nk=v\r\n[END_OF_INIFILE_AREA]\r\n";
  OrvZIniFileIO file;
  int32_t position = -1;
  EXPECT_EQ(0, ReadText(file, ini + "\x01\x02[T]\r\nx=y\r\n", &position));
  EXPECT_EQ(static_cast<int32_t>(ini.size()), position);
  EXPECT_EQ("S{k=v}", Dump(file));
}

TEST(OrvZIniFileIO, ReadLeavesStorageAtEndOfData) {
  const std::string text = "[S]\r\nk=v\r\n[T]\r\nx=y";
  OrvZIniFileIO file;
  int32_t position = -1;
  EXPECT_EQ(0, ReadText(file, text, &position));
  EXPECT_EQ(static_cast<int32_t>(text.size()), position);
}

TEST(OrvZIniFileIO, WritesGoldenBytes) {
  OrvZIniFileIO file;
  ASSERT_EQ(0, file.SetValueText("Main", "key", "value"));
  ASSERT_EQ(0, file.SetValueText("Main", "n", "1"));
  ASSERT_EQ(0, file.SetValueText("Other", "x", ""));
  int32_t status = 1;
  EXPECT_EQ("[Main]\r\nkey=value\r\nn=1\r\n[Other]\r\nx=\r\n", WrittenText(file, false, &status));
  EXPECT_EQ(0, status);
  EXPECT_EQ("[Main]\r\nkey=value\r\nn=1\r\n[Other]\r\nx=\r\n[END_OF_INIFILE_AREA]\r\n",
            WrittenText(file, true, &status));
  EXPECT_EQ(0, status);
}

TEST(OrvZIniFileIO, WritingWithoutSectionsFailsAndWritesNothing) {
  OrvZIniFileIO file;
  int32_t status = 0;
  EXPECT_EQ("", WrittenText(file, true, &status));
  EXPECT_EQ(-1, status);
}

TEST(OrvZIniFileIO, SectionWithEmptyNameKeepsItsItemsOnRereading) {
  OrvZIniFileIO file;
  ReadText(file, "[A]\r\na=1\r\n[]\r\nb=2\r\n");
  int32_t status = 1;
  const std::string text = WrittenText(file, false, &status);
  EXPECT_EQ("[A]\r\na=1\r\n[]\r\nb=2\r\n", text);
  OrvZIniFileIO again;
  ASSERT_EQ(0, ReadText(again, text));
  EXPECT_EQ("A{a=1} {b=2}", Dump(again));
}

TEST(OrvZIniFileIO, EscapedValueSurvivesWriteAndRead) {
  OrvZIniFileIOSection section;
  section.SetName("S");
  section.SetEscape(true);
  ASSERT_EQ(0, section.SetValueText("k", OrvZString("a\r\nb\\c"), -1, true, -3));
  OrvZStorageMemoryWrite storage;
  ASSERT_EQ(0, section.Write(&storage));
  const std::string text(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
  EXPECT_EQ("[S]\r\nk=a\\r\\nb\\\\c\r\n", text);

  OrvZIniFileIO file;
  ASSERT_EQ(0, ReadText(file, text));
  // Sections read by the file come in as written; a section with the flag unescapes on merging.
  EXPECT_EQ("S{k=a\\r\\nb\\\\c}", Dump(file));
  OrvZIniFileIOSection unescaped;
  unescaped.SetEscape(true);
  ASSERT_EQ(0, unescaped.MergeItems(file.GetSectionAt(0), true));
  OrvZString value;
  ASSERT_EQ(0, unescaped.GetValue("k", &value, nullptr));
  EXPECT_STREQ("a\r\nb\\c", value.GetString());
}

struct UnescapeCase {
  const char* text;
  const char* expected;
};

class IniUnescapeTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(IniUnescapeTest, DecodesLeftToRight) {
  EXPECT_EQ(GetParam().expected, OrvZIniFileIOSection::UnescapeText(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, IniUnescapeTest,
                         ::testing::Values(UnescapeCase{"a\\r\\nb", "a\r\nb"}, UnescapeCase{"\\r", "\r\n"},
                                           UnescapeCase{"\\n", "\r\n"}, UnescapeCase{"\\n\\r", "\r\n\r\n"},
                                           UnescapeCase{"\\r\\r\\n", "\r\n\r\n"}, UnescapeCase{"\\\\n", "\\n"},
                                           UnescapeCase{"\\x", "x"}, UnescapeCase{"end\\", "end"},
                                           UnescapeCase{"plain", "plain"}));

int32_t ReadBackAsserts() {
  int32_t count = 0;
  for (const orvtest::AssertLogRow& row : orvtest::AssertLogRows()) {
    if (row.message.find("does not read back as written") != std::string::npos) count += row.count;
  }
  return count;
}

struct ReadBackCase {
  const char* key;
  const char* value;
  bool escape;
  bool readsBack;
};

class IniReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(IniReadBackTest, SetterReportsTextThatCannotReadBackAndStillStoresIt) {
  const ReadBackCase& c = GetParam();
  EXPECT_EQ(c.readsBack, OrvZIniFileIOSection::ReadsBackAsWritten(c.key, c.value, c.escape));
  OrvZIniFileIOSection section;
  section.SetEscape(c.escape);
  const int32_t before = ReadBackAsserts();
  EXPECT_EQ(0, section.SetValueText(c.key, OrvZString(c.value), -1, true, -3));
  EXPECT_EQ(c.readsBack ? before : before + 1, ReadBackAsserts());
  OrvZString stored;
  EXPECT_EQ(0, section.GetValue(c.key, &stored, nullptr));
  EXPECT_STREQ(c.value, stored.GetString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniReadBackTest,
    ::testing::Values(ReadBackCase{"k", "plain value", false, true}, ReadBackCase{"k", "\"a;b\"", false, true},
                      ReadBackCase{"k", "a=b", false, true}, ReadBackCase{"k", "", false, true},
                      ReadBackCase{"k", "a\r\nb", true, true}, ReadBackCase{"k", "a\\b", true, true},
                      ReadBackCase{"k", "a;b", false, false}, ReadBackCase{"k", " padded", false, false},
                      ReadBackCase{"k", "tail\t", false, false}, ReadBackCase{"k", "a\r\nb", false, false},
                      ReadBackCase{"k", "lone\rcr", true, false}, ReadBackCase{"a=b", "v", false, false},
                      ReadBackCase{" k", "v", false, false}, ReadBackCase{"[k", "v", false, false},
                      ReadBackCase{";k", "v", false, false}, ReadBackCase{"k;x", "v", false, false}));

TEST(OrvZIniFileIO, SetValueTextAddsOnlyWhenAsked) {
  OrvZIniFileIOSection section;
  EXPECT_EQ(0, section.SetValueText("a", OrvZString("1"), -1, true, -3));
  EXPECT_EQ(0, section.SetValueText("b", OrvZString("2"), -1, true, -3));
  EXPECT_EQ(0, section.SetValueText("c", OrvZString("3"), -1, false, -3));
  EXPECT_EQ(2, section.GetCount());
  EXPECT_EQ(0, section.SetValueText("a", OrvZString("9"), -1, false, -3));
  OrvZString key;
  OrvZString value;
  section.GetItem(0, &key, &value);
  EXPECT_STREQ("a", key.GetString());
  EXPECT_STREQ("9", value.GetString());
  EXPECT_EQ(-1, section.SetValueText("", OrvZString("x"), -1, true, -3));
  EXPECT_EQ(-10202, section.SetValueText("z", OrvZString("x"), 5, true, -3));
  EXPECT_EQ(2, section.GetCount());
}

TEST(OrvZIniFileIO, MissingKeyEmptiesOnlyTheCStringOutput) {
  OrvZIniFileIOSection section;
  section.SetValueText("a", OrvZString("1"), -1, true, -3);
  OrvZString out("keep");
  int32_t index = 7;
  EXPECT_EQ(-1, section.GetValue(OrvZString("missing"), &out, &index));
  EXPECT_STREQ("keep", out.GetString());
  EXPECT_EQ(-1, index);
  EXPECT_EQ(-1, section.GetValue("missing", &out, nullptr));
  EXPECT_STREQ("", out.GetString());
}

TEST(OrvZIniFileIO, ValuesAndNamesCarryTheFileCodePage) {
  OrvZIniFileIO file;
  file.SetMemoryCodePage(932);
  file.SetFileCodePage(932);
  ASSERT_EQ(0, ReadText(file, "[S]\r\nk=v\r\n"));
  OrvZString value;
  ASSERT_EQ(0, file.GetValueText("s", "k", &value, nullptr, nullptr));
  EXPECT_EQ(932, value.GetCodePage());
  EXPECT_EQ(932, file.GetSectionAt(0)->Name().GetCodePage());
}

TEST(OrvZIniFileIO, LookUpsIgnoreCaseButRemovalByNameDoesNot) {
  OrvZIniFileIO file;
  ASSERT_EQ(0, ReadText(file, "[abc]\r\nx=1\r\n[ABC]\r\ny=2\r\n"));
  int32_t index = -1;
  EXPECT_EQ(file.GetSectionAt(0), file.FindSection("ABC", &index, false, true));
  EXPECT_EQ(0, index);
  EXPECT_EQ(file.GetSectionAt(1), file.FindSection("ABC", &index, false, false));
  EXPECT_EQ(-1, file.RemoveSection("Abc"));
  EXPECT_EQ(0, file.RemoveSection("ABC"));
  EXPECT_EQ("abc{x=1}", Dump(file));
  OrvZIniFileIOSection* section = nullptr;
  EXPECT_EQ(0, file.GetOrAddSection("ABC", &section));
  EXPECT_EQ(file.GetSectionAt(0), section);
  EXPECT_EQ(1, file.GetSectionCount());
}

TEST(OrvZIniFileIO, MergeStopsAtSectionWithoutItems) {
  OrvZIniFileIO target;
  ReadText(target, "[A]\r\na=1\r\n");
  OrvZIniFileIO other;
  ReadText(other, "[A]\r\n[B]\r\nb=2\r\n");
  EXPECT_EQ(-1, target.Merge(&other, false, true));
  EXPECT_EQ("A{a=1}", Dump(target));
  OrvZIniFileIO items;
  ReadText(items, "[A]\r\na=5\r\nc=3\r\n[B]\r\nb=2\r\n");
  EXPECT_EQ(0, target.Merge(&items, false, true));
  EXPECT_EQ("A{a=5;c=3} B{b=2}", Dump(target));
}

// A path interface of the tests over the library's own file stream.
class TestPath : public OrvZPathSpecA {
 public:
  explicit TestPath(std::string path) : m_path(std::move(path)) {}
  OrvZStorage* NewStorageFile() const override { return new OrvZStorageFile(OrvZString(m_path.c_str())); }

 private:
  std::string m_path;
};

size_t FilesIn(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(OrvZIniFileIO, WriteStorageReplacesAndReadStorageReadsBack) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("settings.ini");
  orvtest::ScratchFolder::Put(path, "[Old]\r\nthis is a much longer old content=1\r\n");
  OrvZIniFileIO file;
  file.SetValueText("New", "k", "v");
  EXPECT_EQ(0, file.WriteStorage(TestPath(path)));
  EXPECT_EQ("[New]\r\nk=v\r\n", orvtest::ScratchFolder::Get(path));
  EXPECT_EQ(1u, FilesIn(folder.Path()));  // no temporary file is left
  OrvZIniFileIO again;
  EXPECT_EQ(0, again.ReadStorage(TestPath(path)));
  EXPECT_EQ("New{k=v}", Dump(again));
}

TEST(OrvZIniFileIO, ReadStorageOfMissingFileFails) {
  orvtest::ScratchFolder folder;
  OrvZIniFileIO file;
  EXPECT_NE(0, file.ReadStorage(TestPath(folder.PathOf("missing.ini"))));
}

TEST(OrvZIniFileIO, FailedWriteStorageKeepsOldFileWhole) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("settings.ini");
  const std::string old = "[Old]\r\nk=v\r\n";
  orvtest::ScratchFolder::Put(path, old);

  OrvZIniFileIO empty;  // nothing to write: the file is not emptied
  EXPECT_EQ(-1, empty.WriteStorage(TestPath(path)));
  EXPECT_EQ(old, orvtest::ScratchFolder::Get(path));

  // A full disk: files may not grow beyond 4 bytes while the new text is written.
  OrvZIniFileIO file;
  file.SetValueText("New", "key", "a value longer than the limit");
  rlimit saved{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
  const int32_t status = file.WriteStorage(TestPath(path));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(-1, status);
  EXPECT_EQ(old, orvtest::ScratchFolder::Get(path));
  EXPECT_EQ(1u, FilesIn(folder.Path()));

  // A folder that does not exist.
  EXPECT_EQ(-1, file.WriteStorage(TestPath(folder.PathOf("missing/settings.ini"))));
}

TEST(OrvZIniFileIO, WriteStorageKeepsPermissionsAndSymbolicLinks) {
  orvtest::ScratchFolder folder;
  const std::string real = folder.PathOf("real.ini");
  orvtest::ScratchFolder::Put(real, "[Old]\r\nk=v\r\n");
  ASSERT_EQ(0, chmod(real.c_str(), 0600));
  const std::string link = folder.PathOf("settings.ini");
  ASSERT_EQ(0, symlink("real.ini", link.c_str()));

  OrvZIniFileIO file;
  file.SetValueText("New", "k", "v");
  EXPECT_EQ(0, file.WriteStorage(TestPath(link)));

  struct stat linkStatus {};
  ASSERT_EQ(0, lstat(link.c_str(), &linkStatus));
  EXPECT_TRUE(S_ISLNK(linkStatus.st_mode));  // still a link, and the file it names has the new text
  EXPECT_EQ("[New]\r\nk=v\r\n", orvtest::ScratchFolder::Get(real));
  struct stat realStatus {};
  ASSERT_EQ(0, stat(real.c_str(), &realStatus));
  EXPECT_EQ(0600u, realStatus.st_mode & 07777u);  // a private settings file stays private
  EXPECT_EQ(2u, FilesIn(folder.Path()));
}

}  // namespace
