#include "OrvBasicLibs/OrvZ/OrvZConstStringTable.h"

#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZConstStringTestSupport.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvztest::TableFileBytes;

int Load(OrvZConstStringTable& table, const std::string& bytes) {
  return table.Load(bytes.data(), static_cast<int32_t>(bytes.size()));
}

int LoadText(OrvZConstStringTable& table, const std::u16string& text, bool bigEndian = false) {
  return Load(table, TableFileBytes(text, bigEndian));
}

std::vector<std::pair<std::string, std::string>> Entries(const OrvZConstStringTable& table) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    entries.emplace_back(table.GetEntry(i)->key.GetString(), table.GetEntry(i)->value.GetString());
  }
  return entries;
}

class OrvZConstStringTableTest : public ::testing::Test {
 protected:
  // Values come out in UTF-8, as the application sets the table up.
  void SetUp() override { table.SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8); }
  OrvZConstStringTable table;
};

}  // namespace

TEST_F(OrvZConstStringTableTest, LittleAndBigEndianFilesGiveTheSameEntries) {
  const std::u16string text = u"KQS_B\tZwei\r\nKQS_A\t\u65E5\u672C\u8A9E\r\nKQS_C\tdrei <<DIGIT>>\r\n";
  OrvZConstStringTable twin;
  twin.SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);

  ASSERT_EQ(LoadText(table, text, false), 0);
  ASSERT_EQ(LoadText(twin, text, true), 0);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"KQS_C", "drei %d"}, {"KQS_B", "Zwei"}, {"KQS_A", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}};
  EXPECT_EQ(Entries(table), expected);
  EXPECT_EQ(Entries(twin), expected);
}

TEST_F(OrvZConstStringTableTest, PlaceholderAndEscapeInTheFileMakeTheFormat) {
  ASSERT_EQ(LoadText(table, u"ABC\tHello<<NL>>World\nSIZE\tSize: <<DIGIT>> px\nPATH\tC:\\\\dir\\tx\n"), 0);
  EXPECT_STREQ(table.Lookup("ABC"), "Hello\r\nWorld");
  EXPECT_STREQ(table.Lookup("SIZE"), "Size: %d px");
  EXPECT_STREQ(table.Lookup("PATH"), "C:\\dir\tx");
}

TEST_F(OrvZConstStringTableTest, LastLineWithoutLineBreakIsRead) {
  ASSERT_EQ(LoadText(table, u"FIRST\tone\r\nLAST\ttwo"), 0);
  EXPECT_STREQ(table.Lookup("FIRST"), "one");
  EXPECT_STREQ(table.Lookup("LAST"), "two");
  EXPECT_EQ(table.GetCount(), 2u);
}

TEST_F(OrvZConstStringTableTest, LineRulesCommentsTabsAndEmptyParts) {
  const std::u16string text =
      u"\r\n\r\n"
      u"KEY#note\tvalue\r\n"          // the comment is cut from the key
      u"#only a comment\tx\r\n"       // nothing left of the key
      u"NO TAB HERE\r\n"              // no tab: ignored
      u"EMPTYVALUE\t\r\n"             // no value: ignored
      u"MANYTABS\t\t\tafter\ttabs\n"  // the run of tabs goes, tabs inside the value stay
      u"\n\r\r\nNULLED\t<<NULL>>\r\n";
  ASSERT_EQ(LoadText(table, text), 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"NULLED", ""}, {"MANYTABS", "after\ttabs"}, {"KEY", "value"}};
  EXPECT_EQ(Entries(table), expected);
}

TEST_F(OrvZConstStringTableTest, FirstOfDuplicateKeysWins) {
  ASSERT_EQ(LoadText(table, u"B\tb\nKEY\tfirst\nA\ta\nKEY\tsecond\nKEY#other\tthird\nC\tc\n"), 0);
  EXPECT_STREQ(table.Lookup("KEY"), "first");
  EXPECT_EQ(table.GetCount(), 4u);
}

TEST_F(OrvZConstStringTableTest, LookupOfNoDataKeyMissingKeysAndNotes) {
  ASSERT_EQ(LoadText(table, u"KQS_OK\tOK\nKQS_NODATSTR\tstored\n"), 0);
  EXPECT_STREQ(table.Lookup("KQS_NODATSTR#Some text"), "Some text");
  EXPECT_STREQ(table.Lookup("KQS_OK#any note"), "OK");
  const char* missingWithNote = "MISSING#x";
  EXPECT_EQ(table.Lookup(missingWithNote), missingWithNote);
  const char* missing = "KQS_MISSING";
  EXPECT_EQ(table.Lookup(missing), missing);
  // A key that only begins like an entry's key is another key.
  const char* prefix = "KQS_O";
  EXPECT_EQ(table.Lookup(prefix), prefix);
  EXPECT_EQ(table.Lookup(nullptr), nullptr);

  OrvZConstStringTable empty;
  EXPECT_STREQ(empty.Lookup("KQS_NODATSTR#works without a table"), "works without a table");
}

TEST_F(OrvZConstStringTableTest, ThousandsOfKeysInAnyOrderAreFoundAndKeptDescending) {
  // More than two growth steps of the entry array, inserted in a scrambled order.
  constexpr int kKeys = 2500;
  std::u16string text;
  for (int i = 0; i < kKeys; ++i) {
    const int n = (i * 7919) % kKeys;
    char line[64];
    std::snprintf(line, sizeof line, "K%d\tv%d\r\n", n, n);
    for (const char* p = line; *p != '\0'; ++p) text += static_cast<char16_t>(*p);
  }
  ASSERT_EQ(LoadText(table, text), 0);
  ASSERT_EQ(table.GetCount(), static_cast<uint32_t>(kKeys));
  for (uint32_t i = 1; i < table.GetCount(); ++i) {
    EXPECT_GT(std::strcmp(table.GetEntry(i - 1)->key.GetString(), table.GetEntry(i)->key.GetString()), 0) << i;
  }
  for (int n = 0; n < kKeys; ++n) {
    const std::string key = "K" + std::to_string(n);
    const std::string value = "v" + std::to_string(n);
    ASSERT_STREQ(table.Lookup(key.c_str()), value.c_str()) << key;
  }
}

TEST_F(OrvZConstStringTableTest, KeysCompareAsUnsignedBytes) {
  // 0xE6 (a UTF-8 lead byte) sorts above every ASCII byte.
  ASSERT_EQ(LoadText(table, u"a\t1\n\u65E5\t2\nz\t3\n"), 0);
  EXPECT_STREQ(table.GetEntry(0)->key.GetString(), "\xE6\x97\xA5");
  EXPECT_STREQ(table.Lookup("\xE6\x97\xA5"), "2");
  EXPECT_STREQ(table.Lookup("z"), "3");
}

TEST_F(OrvZConstStringTableTest, RefusedFilesLeaveTheTableAsItWas) {
  ASSERT_EQ(LoadText(table, u"KEEP\tkept\n"), 0);
  const std::string good = TableFileBytes(u"NEW\tnew\n");

  const std::vector<std::string> refused = {
      "",                                           // empty
      std::string("\xFF", 1),                       // below 2 bytes
      good.substr(0, good.size() - 1),              // odd size
      std::string("K\0E\0Y\0\t\0v\0\n\0", 12),      // no byte-order mark
      std::string("\xFE\xFE", 2) + good.substr(2),  // a wrong one
  };
  for (const std::string& bytes : refused) {
    EXPECT_EQ(Load(table, bytes), OrvZConstStringTable::LOAD_FAILED) << bytes.size();
    EXPECT_STREQ(table.Lookup("KEEP"), "kept");
  }
  EXPECT_EQ(table.Load(nullptr, 8), OrvZConstStringTable::LOAD_FAILED);
  EXPECT_STREQ(table.Lookup("KEEP"), "kept");

  {
    orvtest::FailingAllocator refuseAll(-1);
    EXPECT_EQ(Load(table, good), OrvZConstStringTable::LOAD_FAILED);
  }
  EXPECT_STREQ(table.Lookup("KEEP"), "kept");

  // A good file replaces the whole table.
  ASSERT_EQ(Load(table, good), 0);
  EXPECT_STREQ(table.Lookup("NEW"), "new");
  const char* gone = "KEEP";
  EXPECT_EQ(table.Lookup(gone), gone);
}

TEST_F(OrvZConstStringTableTest, ValuesAreConvertedIntoTheTablesCodePage) {
  table.SetCodePage(OrvZStringTypeDefine::CODEPAGE_ENCODED);
  ASSERT_EQ(LoadText(table, u"K\ta\u00E9\n"), 0);
  // The library's own encoding: ASCII as it is, U+00E9 as four bytes of its nibbles.
  EXPECT_STREQ(table.Lookup("K"), "a\x90\xA0\xEE\xB9");

  table.SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);
  ASSERT_EQ(LoadText(table, u"K\ta\u00E9\n"), 0);
  EXPECT_STREQ(table.Lookup("K"), "a\xC3\xA9");
}

TEST_F(OrvZConstStringTableTest, ClearEmptiesTheTable) {
  ASSERT_EQ(LoadText(table, u"A\ta\nB\tb\n"), 0);
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0u);
  const char* key = "A";
  EXPECT_EQ(table.Lookup(key), key);
}

namespace {

struct ValueCase {
  const char* text;
  const char* expected;
};

class OrvZConstStringValueTest : public ::testing::TestWithParam<ValueCase> {};

}  // namespace

TEST_P(OrvZConstStringValueTest, EscapesThenPlaceholderWords) {
  OrvZConstStringTable table;
  OrvZString out;
  EXPECT_TRUE(table.ConvertValue(out, GetParam().text));
  EXPECT_STREQ(out.GetString(), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZConstStringValueTest,
    ::testing::Values(
        // escapes
        ValueCase{"a\\tb", "a\tb"}, ValueCase{"a\\nb\\rc", "a\nb\rc"}, ValueCase{"a\\\\b", "a\\b"},
        ValueCase{"a\\qb", "a\\qb"}, ValueCase{"end\\", "end\\"}, ValueCase{"\\\\n", "\\n"},
        // every placeholder word
        ValueCase{"x<<CR>>y", "x\ry"}, ValueCase{"x<<LF>>y", "x\ny"}, ValueCase{"x<<NL>>y", "x\r\ny"},
        ValueCase{"x<<TAB>>y", "x\ty"}, ValueCase{"x<<SPACE>>y", "x y"}, ValueCase{"x<<NULL>>y", "xy"},
        ValueCase{"x<<DIGIT>>y", "x%dy"}, ValueCase{"x<<DIGIT02D>>y", "x%02dy"}, ValueCase{"x<<STRING>>y", "x%sy"},
        ValueCase{"x<<DIGITF>>y", "x%fy"}, ValueCase{"x<<DIGITD2F>>y", "x%.2fy"}, ValueCase{"x<<DIGIT2D>>y", "x%2dy"},
        ValueCase{"x<<DIGIT0D2F>>y", "x%0.2fy"}, ValueCase{"x<<DIGITD1F>>y", "x%.1fy"},
        ValueCase{"x<<DIGITD0F>>y", "x%.0fy"}, ValueCase{"x<<NOTUSED>>y", "xy"},
        // every occurrence, and what a replacement joins up is replaced too
        ValueCase{"<<DIGIT>>/<<DIGIT>>", "%d/%d"}, ValueCase{"<<<<NULL>>DIGIT>>", "%d"},
        // escapes come first: a backslash before a word stays, and the word is still replaced
        ValueCase{"\\<<CR>>", "\\\r"}, ValueCase{"<<UNKNOWN>>", "<<UNKNOWN>>"}, ValueCase{"", ""}));
