#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using orvztest::AnsiCodePageScope;
using orvztest::DefaultCodePageScope;
using orvztest::HexBytes;

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = -1;
constexpr int16_t kNotMarked = -10001;  // 0xD8EF

const char kNihongoUtf8[] = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const char kNihongoSjis[] = "\x93\xFA\x96\x7B\x8C\xEA";
const char kEAcuteUtf8[] = "\xC3\xA9";
const char16_t kNihongo[] = u"\u65E5\u672C\u8A9E";

std::string Bytes(const OrvZString& s) { return s.GetString(); }

std::u16string Wide(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

std::string Encoded(const char16_t* wide) {
  OrvZString s;
  s.SetFromWideEncoded(wide);
  return s.GetString();
}

// Strings in these tests are made as the application makes them: the library default is UTF-8.
class OrvZStringCodePageTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

}  // namespace

// The own encoding, both ways.
namespace {
struct OwnEncodingCase {
  const char* name;
  std::u16string wide;
  std::string bytes;
};
}  // namespace

class OrvZOwnEncodingTest : public ::testing::TestWithParam<OwnEncodingCase> {};

TEST_P(OrvZOwnEncodingTest, EncodesEachUnitAndDecodesItBack) {
  const OwnEncodingCase& c = GetParam();
  EXPECT_EQ(HexBytes(Encoded(c.wide.c_str())), HexBytes(c.bytes));
  char out[64];
  ASSERT_EQ(OrvZWideToMultiByte(c.wide.c_str(), out, sizeof out, true, 65530, 0), kOk);
  EXPECT_EQ(HexBytes(out), HexBytes(c.bytes));
  OrvZWideTextBuffer holder;
  ASSERT_EQ(holder.SetFromEncoded(c.bytes.c_str()), kOk);
  EXPECT_EQ(std::u16string(holder.GetText()), c.wide);
  EXPECT_EQ(holder.length, c.wide.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZOwnEncodingTest,
    ::testing::Values(OwnEncodingCase{"LatinSmallEAcute", u"\u00E9", "\x90\xA0\xEE\xB9"},
                      OwnEncodingCase{"HiraganaA", u"\u3042", "\x93\xA0\xE4\xB2"},
                      OwnEncodingCase{"Backslash", u"\\", "\\"},
                      OwnEncodingCase{"SurrogatePairIsEightBytes", u"\U0001F600", "\x9D\xA8\xE3\xBD\x9D\xAE\xE0\xB0"},
                      OwnEncodingCase{"PathKeepsItsSeparators", u"C:\\d/\u00E9.x", "C:\\d/\x90\xA0\xEE\xB9.x"},
                      OwnEncodingCase{"HighestUnit", u"\uFFFF", "\x9F\xAF\xEF\xBF"},
                      OwnEncodingCase{"FirstFourByteUnit", u"\u0080", "\x90\xA0\xE8\xB0"}),
    [](const ::testing::TestParamInfo<OwnEncodingCase>& info) { return std::string(info.param.name); });

namespace {
struct BadEncodingCase {
  const char* name;
  std::string bytes;
};
}  // namespace

class OrvZOwnEncodingFailureTest : public ::testing::TestWithParam<BadEncodingCase> {};

TEST_P(OrvZOwnEncodingFailureTest, FailsAndLeavesTheHolderUnchanged) {
  OrvZWideTextBuffer holder(u"keep");
  EXPECT_EQ(holder.SetFromEncoded(GetParam().bytes.c_str()), kFailed);
  EXPECT_EQ(std::u16string(holder.GetText()), u"keep");
  EXPECT_EQ(holder.length, 4u);
  OrvZString s("old");
  EXPECT_EQ(s.SetFromEncoded(GetParam().bytes.c_str(), true, 65001), kFailed);
  EXPECT_EQ(Bytes(s), "old");
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZOwnEncodingFailureTest,
                         ::testing::Values(BadEncodingCase{"GroupCutByTheTerminator", "a\x90\xA0\xE4"},
                                           BadEncodingCase{"HighByteFollowedByAscii",
                                                           "\x85"
                                                           "AB"},
                                           BadEncodingCase{"NibblesOutOfOrder", "\x90\xB0\xE0\xA0"},
                                           BadEncodingCase{"Utf8IsNotTheOwnEncoding", "\xC3\xA9\xC3\xA9"}),
                         [](const ::testing::TestParamInfo<BadEncodingCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrvZStringCodePageTest, TheMarkedFormPutsOneByteInFront) {
  OrvZString empty;
  ASSERT_EQ(OrvZString::MakeEncodedPath(&empty, u""), kOk);
  EXPECT_EQ(Bytes(empty), "\x01");
  EXPECT_EQ(empty.GetCodePage(), 65530);

  OrvZString path;
  ASSERT_EQ(OrvZString::MakeEncodedPath(&path, u"/d/\u3042"), kOk);
  EXPECT_EQ(HexBytes(Bytes(path)), HexBytes("\x01/d/\x93\xA0\xE4\xB2"));
  EXPECT_TRUE(OrvZString::IsEncodedPath(path.GetString()));
  EXPECT_FALSE(OrvZString::IsEncodedPath("/d"));
  EXPECT_FALSE(OrvZString::IsEncodedPath(nullptr));

  OrvZWideTextBuffer holder(u"keep");
  EXPECT_EQ(holder.SetFromEncodedPath("/d/x"), kNotMarked);
  EXPECT_EQ(std::u16string(holder.GetText()), u"keep");
  ASSERT_EQ(holder.SetFromEncodedPath(path.GetString()), kOk);
  EXPECT_EQ(std::u16string(holder.GetText()), u"/d/\u3042");
  ASSERT_EQ(holder.SetFromEncodedPath(nullptr), kOk);
  EXPECT_EQ(holder.length, 0u);
}

TEST_F(OrvZStringCodePageTest, TheSystemCodePageRecognisesTheMarkedForm) {
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, u"a\u00E9");
  OrvZWideTextBuffer fromSystem;
  ASSERT_EQ(fromSystem.SetFromMultiByte(marked.GetString(), -1), kOk);
  EXPECT_EQ(std::u16string(fromSystem.GetText()), u"a\u00E9");
  OrvZWideTextBuffer fromOwn;
  ASSERT_EQ(fromOwn.SetFromMultiByte(marked.GetString() + 1, 65530), kOk);
  EXPECT_EQ(std::u16string(fromOwn.GetText()), u"a\u00E9");
  // Any other code page reads the mark as the byte it is.
  OrvZWideTextBuffer fromUtf8;
  ASSERT_EQ(fromUtf8.SetFromMultiByte("\x01"
                                      "a",
                                      65001),
            kOk);
  EXPECT_EQ(std::u16string(fromUtf8.GetText()), u"\u0001a");
}

TEST_F(OrvZStringCodePageTest, WideTextComesFromAnyCodePageAndInvalidBytesAreReplaced) {
  OrvZWideTextBuffer holder;
  ASSERT_EQ(holder.SetFromMultiByte(kNihongoSjis, 932), kOk);
  EXPECT_EQ(std::u16string(holder.GetText()), kNihongo);
  ASSERT_EQ(holder.SetFromMultiByte(kNihongoUtf8, -1), kOk);  // the system code page is UTF-8
  EXPECT_EQ(std::u16string(holder.GetText()), kNihongo);
  ASSERT_EQ(holder.SetFromMultiByte("\x93\xFA\x81", 932), kOk);
  EXPECT_EQ(std::u16string(holder.GetText()), u"\u65E5\uFFFD");
  ASSERT_EQ(holder.SetFromMultiByte("", 932), kOk);
  EXPECT_EQ(holder.length, 0u);
  EXPECT_EQ(holder.SetFromMultiByte("a", 12345), kFailed);  // no such code page
}

TEST_F(OrvZStringCodePageTest, LongWideTextsLeaveTheInObjectStorageAndCopiesAreIndependent) {
  const std::u16string longText(300, u'\u3042');
  OrvZWideTextBuffer holder(longText.c_str());
  EXPECT_NE(holder.text.m_pData, holder.text.Inline());
  EXPECT_EQ(holder.text.m_lCount, 320);  // 301 units raised to the next multiple of 64
  OrvZWideTextBuffer copy(holder);
  holder.SetFromMultiByte("x", 65001);
  EXPECT_EQ(std::u16string(copy.GetText()), longText);
  EXPECT_EQ(copy.length, 300u);
  OrvZWideTextBuffer small(u"ab");
  EXPECT_EQ(small.text.m_pData, small.text.Inline());
}

// The conversion to bytes needs one byte beyond the converted text and, for the Windows code
// pages, its terminator.
namespace {
struct WideToBytesCase {
  const char* name;
  std::u16string wide;
  int32_t codePage;
  std::string bytes;
  int32_t produced;  // bytes counted against the output size
};
}  // namespace

class OrvZWideToMultiByteSizeTest : public ::testing::TestWithParam<WideToBytesCase> {};

TEST_P(OrvZWideToMultiByteSizeTest, AnOutputOfExactlyTheProducedSizeFails) {
  const WideToBytesCase& c = GetParam();
  std::string out(static_cast<size_t>(c.produced + 1), 'x');
  EXPECT_EQ(OrvZWideToMultiByte(c.wide.c_str(), out.data(), c.produced, true, c.codePage, 0), kFailed);
  ASSERT_EQ(OrvZWideToMultiByte(c.wide.c_str(), out.data(), c.produced + 1, true, c.codePage, 0), kOk);
  EXPECT_EQ(HexBytes(out.c_str()), HexBytes(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZWideToMultiByteSizeTest,
    ::testing::Values(WideToBytesCase{"Cp932", kNihongo, 932, kNihongoSjis, 7},
                      WideToBytesCase{"Utf8", u"\u00E9", 65001, kEAcuteUtf8, 3},
                      WideToBytesCase{"SystemCodePage", u"ab", -1, "ab", 3},
                      WideToBytesCase{"OwnEncodingCountsNoTerminator", u"\u00E9", 65530, "\x90\xA0\xEE\xB9", 4}),
    [](const ::testing::TestParamInfo<WideToBytesCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZStringCodePageTest, StrictConversionFailsForACharacterTheCodePageLacks) {
  char out[32];
  EXPECT_EQ(OrvZWideToMultiByte(u"a\u00E9", out, sizeof out, true, 932, 0), kFailed);
  ASSERT_EQ(OrvZWideToMultiByte(u"a\u00E9", out, sizeof out, false, 932, 0), kOk);
  EXPECT_STREQ(out, "a?");
  // A lone surrogate is not a character of UTF-8 either.
  EXPECT_EQ(OrvZWideToMultiByte(u"a\xD800", out, sizeof out, true, 65001, 0), kFailed);
  EXPECT_EQ(OrvZWideToMultiByte(u"a\xD800", out, sizeof out, true, -1, 0), kFailed);
  ASSERT_EQ(OrvZWideToMultiByte(u"a\xD800", out, sizeof out, false, 65001, 0), kOk);
  EXPECT_STREQ(out, "a\xEF\xBF\xBD");
}

TEST(OrvZStringDefaultCodePageTest, CodePageNoneConvertsInTheLibraryDefault) {
  char out[16];
  {
    DefaultCodePageScope none(-2);
    EXPECT_EQ(OrvZWideToMultiByte(u"a", out, sizeof out, true, -2, 0), kFailed);
  }
  DefaultCodePageScope japanese(932);
  ASSERT_EQ(OrvZWideToMultiByte(u"\u65E5", out, sizeof out, true, -2, 0), kOk);
  EXPECT_STREQ(out, "\x93\xFA");
}

TEST(OrvZStringDefaultCodePageTest, AStringWithoutCodePageTakesTheDefaultOfItsFirstAppend) {
  {
    DefaultCodePageScope none(-2);
    OrvZString unset;
    EXPECT_FALSE(unset.codePageSet);
    EXPECT_EQ(unset.GetCodePage(), -2);
    DefaultCodePageScope utf8(65001);
    unset += OrvZString(kNihongoSjis, OrvZString::WHOLE_TEXT, 932);
    EXPECT_TRUE(unset.codePageSet);
    EXPECT_EQ(unset.GetCodePage(), 65001);
    EXPECT_EQ(Bytes(unset), kNihongoUtf8);
  }
  DefaultCodePageScope utf8(65001);
  EXPECT_EQ(OrvZString().GetCodePage(), 65001);
  EXPECT_EQ(OrvZString("x").GetCodePage(), 65001);
  EXPECT_EQ(OrvZString("x", 1, -1).GetCodePage(), -1);
  EXPECT_EQ(OrvZString(static_cast<unsigned char>(3)).GetCodePage(), 65001);
}

TEST_F(OrvZStringCodePageTest, SetFromWideConvertsAndKeepsTheCodePageField) {
  OrvZString s("old", OrvZString::WHOLE_TEXT, 932);
  ASSERT_EQ(s.SetFromWide(kNihongo, true, 65001), kOk);
  EXPECT_EQ(Bytes(s), kNihongoUtf8);
  EXPECT_EQ(s.GetCodePage(), 932);  // the caller labels the bytes
  EXPECT_EQ(s.SetFromWide(u"\u00E9", true, 932), kFailed);
  EXPECT_EQ(Bytes(s), kNihongoUtf8);
  ASSERT_EQ(s.SetFromWide(nullptr, true, 932), kOk);
  EXPECT_EQ(Bytes(s), "");
}

// The fault mended: a failed conversion never labels unconverted bytes with the target code page.
TEST_F(OrvZStringCodePageTest, AFailedSetConvertedLeavesTextAndCodePage) {
  OrvZString s("old", OrvZString::WHOLE_TEXT, 65001);
  EXPECT_EQ(s.SetConverted(932, kEAcuteUtf8, 65001, true), kFailed);
  EXPECT_EQ(Bytes(s), "old");
  EXPECT_EQ(s.GetCodePage(), 65001);
  EXPECT_EQ(s.SetConverted(65001, "\x85", 65530, true), kFailed);  // bad own encoding
  EXPECT_EQ(Bytes(s), "old");

  ASSERT_EQ(s.SetConverted(932, kNihongoUtf8, 65001, true), kOk);
  EXPECT_EQ(Bytes(s), kNihongoSjis);
  EXPECT_EQ(s.GetCodePage(), 932);
  ASSERT_EQ(s.SetConverted(932, kEAcuteUtf8, 65001, false), kOk);
  EXPECT_EQ(Bytes(s), "?");
  ASSERT_EQ(s.SetConverted(65530, kNihongoSjis, 932, true), kOk);
  EXPECT_EQ(Bytes(s), Encoded(kNihongo));
  EXPECT_EQ(s.GetCodePage(), 65530);
}

TEST_F(OrvZStringCodePageTest, SetConvertedWithoutACodePageTakesTheBytesAsTheyAre) {
  OrvZString s("old", OrvZString::WHOLE_TEXT, 932);
  ASSERT_EQ(s.SetConverted(-2, kNihongoUtf8, 65001, true), kOk);
  EXPECT_EQ(Bytes(s), kNihongoUtf8);
  EXPECT_EQ(s.GetCodePage(), 65001);
  ASSERT_EQ(s.SetConverted(932, "\xFF\xFE", -2, true), kOk);
  EXPECT_EQ(Bytes(s), "\xFF\xFE");
  ASSERT_EQ(s.SetConverted(932, "same", 932, true), kOk);
  EXPECT_EQ(Bytes(s), "same");
}

TEST_F(OrvZStringCodePageTest, AFailedConvertCodePageKeepsTheSourceCodePage) {
  const OrvZString source(kEAcuteUtf8, OrvZString::WHOLE_TEXT, 65001);
  int16_t error = 0;
  const OrvZString failed = source.ConvertCodePage(932, -2, &error);
  EXPECT_EQ(error, kFailed);
  EXPECT_EQ(failed.GetCodePage(), 65001);
  EXPECT_EQ(Bytes(failed), kEAcuteUtf8);

  const OrvZString japanese(kNihongoUtf8, OrvZString::WHOLE_TEXT, 65001);
  const OrvZString sjis = japanese.ConvertCodePage(932, -2, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(Bytes(sjis), kNihongoSjis);
  EXPECT_EQ(sjis.GetCodePage(), 932);
  const OrvZString own = sjis.ConvertCodePage(65530, 932, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(Bytes(own), Encoded(kNihongo));
  EXPECT_EQ(own.GetCodePage(), 65530);
  const OrvZString plain = japanese.ConvertCodePage(65001, 65001, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(Bytes(plain), kNihongoUtf8);
  EXPECT_EQ(plain.GetCodePage(), 65001);
}

TEST_F(OrvZStringCodePageTest, SetFromEncodedPathStoresOrConvertsAndKeepsTheStringOnFailure) {
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, u"/p/\u00E9");
  OrvZString s("old", OrvZString::WHOLE_TEXT, 65001);
  EXPECT_EQ(s.SetFromEncodedPath(marked.GetString(), 932), kFailed);
  EXPECT_EQ(Bytes(s), "old");
  EXPECT_EQ(s.GetCodePage(), 65001);
  EXPECT_EQ(s.SetFromEncodedPath("/p/x", 65001), kNotMarked);
  EXPECT_EQ(Bytes(s), "old");

  ASSERT_EQ(s.SetFromEncodedPath(marked.GetString(), 65001), kOk);
  EXPECT_EQ(Bytes(s), "/p/\xC3\xA9");
  ASSERT_EQ(s.SetFromEncodedPath(marked.GetString(), 65530), kOk);
  EXPECT_EQ(Bytes(s), marked.GetString() + 1);
  EXPECT_EQ(s.GetCodePage(), 65530);
  ASSERT_EQ(s.SetFromEncodedPath(nullptr, 932), kOk);
  EXPECT_EQ(Bytes(s), "");
  EXPECT_EQ(s.GetCodePage(), 932);
}

namespace {
struct EqualityCase {
  const char* name;
  std::string left;
  int32_t leftPage;
  std::string right;
  int32_t rightPage;
  bool equal;
};
}  // namespace

class OrvZStringEqualityTest : public OrvZStringCodePageTest, public ::testing::WithParamInterface<EqualityCase> {};

TEST_P(OrvZStringEqualityTest, ComparesAfterConvertingTheOtherString) {
  const EqualityCase& c = GetParam();
  const OrvZString left(c.left.c_str(), OrvZString::WHOLE_TEXT, c.leftPage);
  const OrvZString right(c.right.c_str(), OrvZString::WHOLE_TEXT, c.rightPage);
  EXPECT_EQ(left == right, c.equal);
  EXPECT_EQ(left != right, !c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringEqualityTest,
    ::testing::Values(EqualityCase{"AsciiInTwoPages", "abc", 65001, "abc", 932, true},
                      EqualityCase{"SameCharactersInTwoPages", kNihongoUtf8, 65001, kNihongoSjis, 932, true},
                      EqualityCase{"SameBytesOtherCharacters", kNihongoUtf8, 932, kNihongoUtf8, 65001, false},
                      // U+00E9 has no form in code page 932: the unconverted bytes must not decide.
                      EqualityCase{"ConversionFailureIsUnequal", kEAcuteUtf8, 932, kEAcuteUtf8, 65001, false},
                      EqualityCase{"OwnEncodingAgainstUtf8", "\x90\xA0\xEE\xB9", 65530, kEAcuteUtf8, 65001, true},
                      EqualityCase{"DifferentTextsSamePage", "abc", 932, "abd", 932, false}),
    [](const ::testing::TestParamInfo<EqualityCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZStringCodePageTest, AppendingConvertsIntoThisCodePageOrAppendsNothing) {
  OrvZString s("<", OrvZString::WHOLE_TEXT, 65001);
  s += OrvZString(kNihongoSjis, OrvZString::WHOLE_TEXT, 932);
  EXPECT_EQ(Bytes(s), std::string("<") + kNihongoUtf8);
  OrvZString japanese("<", OrvZString::WHOLE_TEXT, 932);
  japanese += OrvZString(kEAcuteUtf8, OrvZString::WHOLE_TEXT, 65001);  // no form in 932
  EXPECT_EQ(Bytes(japanese), "<");
  const OrvZString joined(OrvZString("a", OrvZString::WHOLE_TEXT, 932), OrvZString(kNihongoUtf8));
  EXPECT_EQ(Bytes(joined), std::string("a") + kNihongoSjis);
}

TEST_F(OrvZStringCodePageTest, ToCStringWReadsTheTextInTheGivenCodePage) {
  EXPECT_EQ(Wide(OrvZString(kNihongoUtf8).ToCStringW(65001)), kNihongo);
  EXPECT_EQ(Wide(OrvZString(kNihongoSjis).ToCStringW(932)), kNihongo);
  EXPECT_EQ(Wide(OrvZString(kNihongoUtf8).ToCStringW(-1)), kNihongo);
  EXPECT_EQ(Wide(OrvZString(Encoded(kNihongo).c_str()).ToCStringW(65530)), kNihongo);
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, u"/\u00E9");
  EXPECT_EQ(Wide(marked.ToCStringW(65530)), u"/\u00E9");
  EXPECT_EQ(Wide(marked.ToCStringW(-1)), u"/\u00E9");
  EXPECT_TRUE(OrvZString("\x85"
                         "A")
                  .ToCStringW(65530)
                  .IsEmpty());
  EXPECT_TRUE(OrvZString("").ToCStringW(65001).IsEmpty());
}

TEST_F(OrvZStringCodePageTest, WideConstructorsConvertStrictly) {
  const OrvZString fromWide(kNihongo);
  EXPECT_EQ(Bytes(fromWide), kNihongoUtf8);
  EXPECT_EQ(fromWide.GetCodePage(), 65001);
  const CStringW wide(kNihongo, 3);
  const OrvZString sjis(wide, 932);
  EXPECT_EQ(Bytes(sjis), kNihongoSjis);
  EXPECT_EQ(sjis.GetCodePage(), 932);
  const OrvZString own(wide, 65530);
  EXPECT_EQ(Bytes(own), Encoded(kNihongo));
  EXPECT_EQ(own.GetCodePage(), 65530);
  const OrvZString lacking(CStringW(u"\u00E9", 1), 932);
  EXPECT_EQ(Bytes(lacking), "");
  EXPECT_EQ(lacking.GetCodePage(), 932);
  {
    DefaultCodePageScope encoded(65530);
    EXPECT_EQ(Bytes(OrvZString(u"\u00E9")), "\x90\xA0\xEE\xB9");
  }
}

// -3 stands for the library default in the wide constructor too; kept unresolved it would be a
// code page no conversion knows, and the text would be lost.
TEST_F(OrvZStringCodePageTest, TheWideConstructorResolvesTheDefaultCodePage) {
  const OrvZString s(CStringW(kNihongo, 3), -3);
  EXPECT_EQ(s.GetCodePage(), 65001);
  EXPECT_EQ(Bytes(s), kNihongoUtf8);
}

TEST_F(OrvZStringCodePageTest, FromPathMarksTheEncodedForm) {
  EXPECT_EQ(OrvZString::FromPath("/a/b").GetCodePage(), 65001);
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, u"/a");
  const OrvZString path = OrvZString::FromPath(marked.GetString());
  EXPECT_EQ(path.GetCodePage(), 65530);
  EXPECT_EQ(Bytes(path), Bytes(marked));
}

namespace {
struct DirectoryPathCase {
  const char* name;
  std::string path;
  int32_t codePage;
  std::string expected;
};
}  // namespace

class OrvZStringDirectoryPathTest : public OrvZStringCodePageTest,
                                    public ::testing::WithParamInterface<DirectoryPathCase> {};

TEST_P(OrvZStringDirectoryPathTest, AddsOneSeparatorWhenNeeded) {
  const DirectoryPathCase& c = GetParam();
  const OrvZString result = OrvZString::MakeDirectoryPath(c.path.c_str(), c.codePage);
  EXPECT_EQ(HexBytes(Bytes(result)), HexBytes(c.expected));
  EXPECT_EQ(result.GetCodePage(), c.codePage);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringDirectoryPathTest,
    ::testing::Values(DirectoryPathCase{"AddsTheNativeSeparator", "/home/u", 65001, "/home/u/"},
                      DirectoryPathCase{"EndsInSlash", "/home/u/", 65001, "/home/u/"},
                      DirectoryPathCase{"EndsInBackslash", "C:\\dir\\", -1, "C:\\dir\\"},
                      DirectoryPathCase{"TwoBackslashes", "\\\\", -1, "\\\\"},
                      DirectoryPathCase{"OneByte", "x", 65001, "x"},
                      DirectoryPathCase{"NonAsciiLastCharacter", "/d/\xC3\xA9", 65001, "/d/\xC3\xA9/"},
                      // The bytes stay as they are, also those no code page knows.
                      DirectoryPathCase{"InvalidBytesAreKept", "/d/\xFF", 65001, "/d/\xFF/"},
                      DirectoryPathCase{"MarkedPathWithNonAsciiLastCharacter", "\x01/d/\x93\xA0\xE4\xB2", 65530,
                                        "\x01/d/\x93\xA0\xE4\xB2/"}),
    [](const ::testing::TestParamInfo<DirectoryPathCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZStringCodePageTest, ADirectoryPathInShiftJisIsScannedByCharacter) {
  AnsiCodePageScope japanese(932);
  ASSERT_TRUE(japanese.IsSet());
  // 0x95 0x5C is one character whose trail byte is a backslash.
  EXPECT_EQ(HexBytes(Bytes(OrvZString::MakeDirectoryPath("/d/\x95\x5C", -1))), HexBytes("/d/\x95\x5C/"));
  EXPECT_EQ(Bytes(OrvZString::MakeDirectoryPath("/d/\x95\x5C\\", -1)), "/d/\x95\x5C\\");
}

namespace {
struct FileNameCase {
  const char* name;
  const char* path;
  int32_t codePage;
  ptrdiff_t offset;
};
}  // namespace

class OrvZStringFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(OrvZStringFileNameTest, PointsBehindTheLastSeparator) {
  const FileNameCase& c = GetParam();
  AnsiCodePageScope japanese(932);  // the system page is Shift-JIS, as on the machines that wrote such data
  ASSERT_TRUE(japanese.IsSet());
  EXPECT_EQ(OrvZString::FindFileName(c.path, c.codePage) - c.path, c.offset);
}

TEST(OrvZStringPathTest, AUtf8SystemPageKeepsSeparatorsAfterNonAsciiNames) {
  AnsiCodePageScope utf8(65001);
  ASSERT_TRUE(utf8.IsSet());
  const char* path = "/d/\xE3\x81\x82/x.jpg";  // "/d/あ/x.jpg"; 0xE3 is also a Shift-JIS lead byte
  EXPECT_STREQ(OrvZString::FindFileName(path, -1), "x.jpg");
  EXPECT_STREQ(OrvZString::FindFileName("\x95\x5C\x41", -1), "A");
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZStringFileNameTest,
                         ::testing::Values(FileNameCase{"TrailByteIsNoSeparatorInTheSystemPage", "\x95\x5C\x41", -1, 0},
                                           FileNameCase{"TrailByteIsNoSeparatorWithoutCodePage", "\x95\x5C\x41", -2, 0},
                                           FileNameCase{"Utf8HasNoDoubleByteCharacters", "\x95\x5C\x41", 65001, 2},
                                           FileNameCase{"NoSeparator", "name.jpg", -1, 0},
                                           FileNameCase{"EndsInSeparator", "/a/b/", 65001, 5},
                                           FileNameCase{"LastOfMixedSeparators", "C:\\a/b\\c.txt", -1, 7},
                                           FileNameCase{"LeadByteAtTheEnd", "/a\\\x95", -1, 3}),
                         [](const ::testing::TestParamInfo<FileNameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZStringPathTest, NullPathGivesNoFileName) { EXPECT_EQ(OrvZString::FindFileName(nullptr, -1), nullptr); }
