#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "OrvBasicLibs/OrvZ/OrvZStringRecord.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>

using orvztest::BlockSizeRecorder;

namespace {

std::string Repeat(size_t n, char c = 'a') { return std::string(n, c); }

bool IsInline(const OrvZString& s) { return s.text == s.inlineText; }

// A heap text of `length` bytes in a block of exactly length + 1 bytes.
void MakeHeapText(OrvZString& s, size_t length) {
  s = Repeat(200, 'h').c_str();
  s.Truncate(static_cast<int32_t>(length));
}

}  // namespace

// Where a text ends up after an operation: inline, or in a heap block of the given size.
namespace {
struct StringPlacementCase {
  const char* name;
  std::function<void(OrvZString&)> act;
  std::string text;
  size_t block;  // 0: inline
};
}  // namespace

class OrvZStringPlacementTest : public ::testing::TestWithParam<StringPlacementCase> {
 protected:
  BlockSizeRecorder m_recorder;
};

TEST_P(OrvZStringPlacementTest, PlacesTheTextInlineOrInAnExactBlock) {
  const StringPlacementCase& c = GetParam();
  OrvZString s;
  c.act(s);
  EXPECT_EQ(std::string(s.GetString()), c.text);
  if (c.block == 0) {
    EXPECT_TRUE(IsInline(s));
  } else {
    ASSERT_FALSE(IsInline(s));
    EXPECT_EQ(m_recorder.SizeOf(s.text), c.block);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringPlacementTest,
    ::testing::Values(
        StringPlacementCase{"Text127", [](OrvZString& s) { s = Repeat(127).c_str(); }, Repeat(127), 0},
        StringPlacementCase{"Text128", [](OrvZString& s) { s = Repeat(128).c_str(); }, Repeat(128), 129},
        StringPlacementCase{"Construct128", [](OrvZString& s) { s = OrvZString(Repeat(128).c_str()); }, Repeat(128),
                            129},
        StringPlacementCase{"FillConstructor", [](OrvZString& s) { s = OrvZString('x', 130, 65001); }, Repeat(130, 'x'),
                            131},
        StringPlacementCase{"Append126Plus1",
                            [](OrvZString& s) {
                              s = Repeat(126).c_str();
                              s += 'b';
                            },
                            Repeat(126) + "b", 0},
        StringPlacementCase{"Append127Plus1",
                            [](OrvZString& s) {
                              s = Repeat(127).c_str();
                              s += 'b';
                            },
                            Repeat(127) + "b", 129},
        StringPlacementCase{"AppendToHeapText10",
                            [](OrvZString& s) {
                              MakeHeapText(s, 10);
                              s += 'b';
                            },
                            Repeat(10, 'h') + "b", 12},
        StringPlacementCase{"Truncate127OnInline20",
                            [](OrvZString& s) {
                              s = Repeat(20).c_str();
                              s.Truncate(127);
                            },
                            Repeat(20), 0},
        StringPlacementCase{"Truncate128OnInline20",
                            [](OrvZString& s) {
                              s = Repeat(20).c_str();
                              s.Truncate(128);
                            },
                            Repeat(20), 129},
        StringPlacementCase{"Truncate3OnHeap200",
                            [](OrvZString& s) {
                              s = Repeat(200).c_str();
                              s.Truncate(3);
                            },
                            Repeat(3), 4},
        StringPlacementCase{"GetBuffer10On3",
                            [](OrvZString& s) {
                              s = "abc";
                              s.GetBuffer(10);
                            },
                            "abc", 11},
        StringPlacementCase{"SetStringChoosesStorageForN", [](OrvZString& s) { s.SetString("abc", 200); }, "abc", 201},
        StringPlacementCase{"SetStringStopsAtN", [](OrvZString& s) { s.SetString("abcdef", 4); }, "abcd", 0},
        StringPlacementCase{"PascalString200",
                            [](OrvZString& s) {
                              std::string p(1, static_cast<char>(200));
                              p += Repeat(200, 'p');
                              s.SetPascalString(reinterpret_cast<const unsigned char*>(p.c_str()));
                            },
                            Repeat(200, 'p'), 201},
        StringPlacementCase{"PascalStringStopsAtZero",
                            [](OrvZString& s) {
                              const unsigned char p[] = {5, 'a', 'b', 0, 'c', 'd'};
                              s.SetPascalString(p);
                            },
                            "ab", 0},
        StringPlacementCase{"PascalString0",
                            [](OrvZString& s) {
                              const unsigned char p[] = {0, 'a'};
                              s = "old";
                              s.SetPascalString(p);
                            },
                            "", 0},
        StringPlacementCase{"TrimLeftOfHeapTextGoesInline",
                            [](OrvZString& s) {
                              s = (Repeat(100, ' ') + "abc").c_str();
                              s.TrimLeft();
                            },
                            "abc", 0},
        StringPlacementCase{"TrimLeftOfLongHeapText",
                            [](OrvZString& s) {
                              s = ("\t " + Repeat(150)).c_str();
                              s.TrimLeft();
                            },
                            Repeat(150), 151},
        StringPlacementCase{"TrimRightKeepsTheBlock",
                            [](OrvZString& s) {
                              s = ("abc" + Repeat(200, ' ')).c_str();
                              s.TrimRight();
                            },
                            "abc", 204},
        StringPlacementCase{"AnAssignedSubStringIsPlacedByItsLength",
                            [](OrvZString& s) { s = OrvZString(Repeat(200).c_str()).Left(3); }, Repeat(3), 0},
        StringPlacementCase{"EmptyGoesInline",
                            [](OrvZString& s) {
                              s = Repeat(200).c_str();
                              s.Empty();
                            },
                            "", 0}),
    [](const ::testing::TestParamInfo<StringPlacementCase>& info) { return std::string(info.param.name); });

TEST(OrvZStringTest, SubStringResultsKeepTheStorageOfTheUncutText) {
  BlockSizeRecorder recorder;
  const OrvZString source((Repeat(150) + "," + Repeat(49)).c_str());
  const OrvZString left = source.Left(3);
  EXPECT_EQ(std::string(left.text), "aaa");
  EXPECT_EQ(recorder.SizeOf(left.text), 201u);
  const OrvZString span = source.SpanExcluding(",");
  EXPECT_EQ(std::string(span.text), Repeat(150));
  EXPECT_EQ(recorder.SizeOf(span.text), 201u);
  const OrvZString right = source.Right(3);  // exact: the last bytes only
  EXPECT_TRUE(IsInline(right));
}

TEST(OrvZStringTest, AnAppendToAHeapTextBuildsANewBlockAndKeepsTheOldOne) {
  BlockSizeRecorder recorder;
  OrvZString s;
  MakeHeapText(s, 10);
  char* const before = s.text;
  s += "x";
  EXPECT_NE(s.text, before);
  EXPECT_EQ(s.previousText, before);
  EXPECT_EQ(recorder.SizeOf(s.text), 12u);
}

TEST(OrvZStringTest, AnInlineAppendStaysInPlace) {
  OrvZString s("abc");
  s += "def";
  s += 'g';
  s += OrvZString("h");
  EXPECT_TRUE(IsInline(s));
  EXPECT_EQ(s.previousText, nullptr);
  EXPECT_STREQ(s.GetString(), "abcdefgh");
}

// A pointer handed out before a replacement stays readable through exactly one further
// replacement (the sanitizer build would report a read of a freed block).
TEST(OrvZStringTest, APointerStaysReadableThroughOneReplacement) {
  BlockSizeRecorder recorder;
  const std::string first = Repeat(200, '1');
  OrvZString s(first.c_str());
  const char* const handedOut = s.GetString();
  s = Repeat(300, '2').c_str();
  EXPECT_EQ(s.previousText, handedOut);
  EXPECT_EQ(std::string(handedOut), first);

  const char* const second = s.GetString();
  s = "short";  // inline: the 300-byte block is kept, the 200-byte block goes
  EXPECT_EQ(s.previousText, second);
  EXPECT_EQ(std::string(second), Repeat(300, '2'));
  EXPECT_EQ(recorder.SizeOf(handedOut), 0u);
}

TEST(OrvZStringTest, AssigningAPointerIntoTheKeptBlockCopiesItBeforeTheBlockGoes) {
  OrvZString s(Repeat(200, 'k').c_str());
  const char* const old = s.GetString();
  s = Repeat(300).c_str();
  s = old;  // the kept block is the source and is freed by this very replacement
  EXPECT_EQ(std::string(s.GetString()), Repeat(200, 'k'));
  s = s.GetString() + 150;  // a pointer into the current text
  EXPECT_EQ(std::string(s.GetString()), Repeat(50, 'k'));
}

TEST(OrvZStringTest, AStringAppendedToItselfDoublesInlineAndOnTheHeap) {
  OrvZString small("abc", OrvZString::WHOLE_TEXT, 65001);
  small += small;
  EXPECT_STREQ(small.GetString(), "abcabc");
  OrvZString large(Repeat(100, 'z').c_str(), OrvZString::WHOLE_TEXT, 65001);
  large += large;
  EXPECT_EQ(std::string(large.GetString()), Repeat(200, 'z'));
  large = large;
  EXPECT_EQ(std::string(large.GetString()), Repeat(200, 'z'));
}

TEST(OrvZStringTest, AssignmentCopiesTextAndCodePageWithoutConverting) {
  OrvZString source("\x93\xfa", OrvZString::WHOLE_TEXT, 932);
  OrvZString target("x", OrvZString::WHOLE_TEXT, 65001);
  target = source;
  EXPECT_EQ(target.GetCodePage(), 932);
  EXPECT_TRUE(target.codePageSet);
  EXPECT_STREQ(target.GetString(), "\x93\xfa");
  target = static_cast<const char*>(nullptr);
  EXPECT_STREQ(target.GetString(), "");
  EXPECT_EQ(target.GetCodePage(), 932);
}

TEST(OrvZStringTest, ConstructorsTakeTheSpecifiedBytes) {
  EXPECT_STREQ(OrvZString("abcdef", 3).GetString(), "abc");
  EXPECT_STREQ(OrvZString("abc", 0).GetString(), "");
  EXPECT_STREQ(OrvZString(static_cast<const char*>(nullptr)).GetString(), "");
  EXPECT_STREQ(OrvZString('q', 3).GetString(), "qqq");
  EXPECT_STREQ(OrvZString('q', -1).GetString(), "");
  EXPECT_STREQ(OrvZString(static_cast<unsigned char>(9)).GetString(), "9");
  EXPECT_STREQ(OrvZString(static_cast<unsigned char>(10)).GetString(), "A");
  EXPECT_STREQ(OrvZString(static_cast<unsigned char>(15)).GetString(), "F");
  EXPECT_STREQ(OrvZString(static_cast<unsigned char>(16)).GetString(), "");
}

TEST(OrvZStringTest, ConcatenationConstructors) {
  const OrvZString a("ab", OrvZString::WHOLE_TEXT, 65001);
  const OrvZString b("cd", OrvZString::WHOLE_TEXT, 65001);
  EXPECT_STREQ(OrvZString(a, b).GetString(), "abcd");
  EXPECT_STREQ(OrvZString(a, 'x').GetString(), "abx");
  EXPECT_STREQ(OrvZString(a, "yz").GetString(), "abyz");
  const OrvZString front("pre-", b);
  EXPECT_STREQ(front.GetString(), "pre-cd");
  EXPECT_EQ(front.GetCodePage(), 65001);
}

TEST(OrvZStringTest, HashIsTheXorOfUpperCasedAsciiBytes) {
  EXPECT_EQ(OrvZString::CalcHash("abc"), 'A' ^ 'B' ^ 'C');
  EXPECT_EQ(OrvZString::CalcHash("ABC"), OrvZString::CalcHash("abc"));
  EXPECT_EQ(OrvZString::CalcHash("\xC3\xA9"), 0xC3 ^ 0xA9);  // no folding above ASCII
  EXPECT_EQ(OrvZString::CalcHash(""), 0);
  EXPECT_EQ(OrvZString::CalcHash(nullptr), 0);
}

// Every change of the text drops the cached hash.
namespace {
struct StringHashCase {
  const char* name;
  const char* start;
  std::function<void(OrvZString&)> change;
};
}  // namespace

class OrvZStringHashTest : public ::testing::TestWithParam<StringHashCase> {};

TEST_P(OrvZStringHashTest, AChangeOfTheTextDropsTheCachedHash) {
  const StringHashCase& c = GetParam();
  OrvZString s(c.start, OrvZString::WHOLE_TEXT, 65001);
  s.SetHashValue(OrvZString::CalcHash(s.GetString()));
  unsigned char value = 0;
  ASSERT_EQ(s.GetHashValue(&value), 0);
  EXPECT_EQ(value, OrvZString::CalcHash(c.start));
  c.change(s);
  value = 0x5A;
  EXPECT_EQ(static_cast<uint16_t>(s.GetHashValue(&value)), 0xFFFF);
  EXPECT_EQ(value, 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringHashTest,
    ::testing::Values(StringHashCase{"AppendText", "abc", [](OrvZString& s) { s += "d"; }},
                      StringHashCase{"AppendChar", "abc", [](OrvZString& s) { s += 'd'; }},
                      StringHashCase{"AppendString", "abc", [](OrvZString& s) { s += OrvZString("d", 9, 65001); }},
                      StringHashCase{"AppendToHeap", "abc", [](OrvZString& s) { s += Repeat(200).c_str(); }},
                      StringHashCase{"TrimRight", "abc  ", [](OrvZString& s) { s.TrimRight(); }},
                      StringHashCase{"TrimLeftInline", "  abc", [](OrvZString& s) { s.TrimLeft(); }},
                      StringHashCase{"MakeLower", "ABC", [](OrvZString& s) { s.MakeLower(); }},
                      StringHashCase{"MakeUpper", "abc", [](OrvZString& s) { s.MakeUpper(); }},
                      StringHashCase{"AssignText", "abc", [](OrvZString& s) { s = "xyz"; }},
                      StringHashCase{"AssignString", "abc", [](OrvZString& s) { s = OrvZString("xyz"); }},
                      StringHashCase{"Empty", "abc", [](OrvZString& s) { s.Empty(); }},
                      StringHashCase{"Truncate", "abc", [](OrvZString& s) { s.Truncate(1); }},
                      StringHashCase{"GetBuffer", "abc", [](OrvZString& s) { s.GetBuffer(2)[0] = 'z'; }},
                      StringHashCase{"RemoveQuotes", "\"abc\"", [](OrvZString& s) { s.RemoveQuotes(); }},
                      StringHashCase{"SetString", "abc", [](OrvZString& s) { s.SetString("xy", 2); }},
                      StringHashCase{"Format", "abc", [](OrvZString& s) { s.Format("%d", 7); }},
                      StringHashCase{"SetFromWide", "abc", [](OrvZString& s) { s.SetFromWide(u"xyz", true, 65001); }},
                      StringHashCase{"SetConverted", "abc",
                                     [](OrvZString& s) { s.SetConverted(65001, "\x93\xfa", 932, true); }}),
    [](const ::testing::TestParamInfo<StringHashCase>& info) { return std::string(info.param.name); });

TEST(OrvZStringTest, NoHashIsServedUntilOneIsSet) {
  OrvZString s("abc");
  unsigned char value = 7;
  EXPECT_EQ(static_cast<uint16_t>(s.GetHashValue(&value)), 0xFFFF);
  EXPECT_EQ(value, 7);
  s.SetHashValue(0x1F3);
  EXPECT_EQ(s.GetHashValue(&value), 0);
  EXPECT_EQ(value, 0xF3);
  EXPECT_EQ(static_cast<uint16_t>(OrvZString(s).GetHashValue(&value)), 0xFFFF);  // a copy starts without
}

namespace {
struct StringSearchCase {
  const char* name;
  const char* text;
  std::function<int32_t(const OrvZString&)> search;
  int32_t expected;
};
}  // namespace

class OrvZStringSearchTest : public ::testing::TestWithParam<StringSearchCase> {};

TEST_P(OrvZStringSearchTest, FindsTheSpecifiedIndex) {
  const StringSearchCase& c = GetParam();
  EXPECT_EQ(c.search(OrvZString(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringSearchTest,
    ::testing::Values(
        StringSearchCase{"FindChar", "hello", [](const OrvZString& s) { return s.Find('l'); }, 2},
        StringSearchCase{"FindZeroByte", "hello", [](const OrvZString& s) { return s.Find('\0'); }, -1},
        StringSearchCase{"FindEmptyNeedle", "hello", [](const OrvZString& s) { return s.Find(""); }, -1},
        StringSearchCase{"FindNullNeedle", "hello", [](const OrvZString& s) { return s.Find(nullptr); }, -1},
        StringSearchCase{"FindLoFrom3", "hello", [](const OrvZString& s) { return s.Find("lo", 3); }, 3},
        StringSearchCase{"FindLoFrom4", "hello", [](const OrvZString& s) { return s.Find("lo", 4); }, -1},
        StringSearchCase{"FindNegativeStart", "hello", [](const OrvZString& s) { return s.Find("he", -5); }, 0},
        StringSearchCase{"FindNeedleLongerThanText", "he", [](const OrvZString& s) { return s.Find("hello"); }, -1},
        StringSearchCase{"FindMissing", "hello", [](const OrvZString& s) { return s.Find("xyz"); }, -1},
        StringSearchCase{"ReverseFind", "a/b/c", [](const OrvZString& s) { return s.ReverseFind('/'); }, 3},
        StringSearchCase{"ReverseFindOnEmpty", "", [](const OrvZString& s) { return s.ReverseFind('a'); }, -1},
        StringSearchCase{"ReverseFindZeroByte", "abc", [](const OrvZString& s) { return s.ReverseFind('\0'); }, -1},
        StringSearchCase{"FindOneOf", "key=value;x", [](const OrvZString& s) { return s.FindOneOf(";="); }, 3},
        StringSearchCase{"FindOneOfEmptySet", "abc", [](const OrvZString& s) { return s.FindOneOf(""); }, -1},
        StringSearchCase{"FindOneOfOnEmptyText", "", [](const OrvZString& s) { return s.FindOneOf("a"); }, -1},
        StringSearchCase{"FindIgnoresDoubleByteCharacters", "\x95\x5C\x41",
                         [](const OrvZString& s) { return s.Find('\\'); }, 1}),
    [](const ::testing::TestParamInfo<StringSearchCase>& info) { return std::string(info.param.name); });

namespace {
struct StringSubStringCase {
  const char* name;
  const char* text;
  std::function<OrvZString(const OrvZString&)> take;
  const char* expected;
};
}  // namespace

class OrvZStringSubStringTest : public ::testing::TestWithParam<StringSubStringCase> {};

TEST_P(OrvZStringSubStringTest, TakesTheSpecifiedBytesInTheSameCodePage) {
  const StringSubStringCase& c = GetParam();
  const OrvZString source(c.text, OrvZString::WHOLE_TEXT, 932);
  const OrvZString result = c.take(source);
  EXPECT_STREQ(result.GetString(), c.expected);
  EXPECT_EQ(result.GetCodePage(), 932);
  EXPECT_STREQ(source.GetString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringSubStringTest,
    ::testing::Values(
        StringSubStringCase{"Left", "hello", [](const OrvZString& s) { return s.Left(2); }, "he"},
        StringSubStringCase{"LeftNegative", "hello", [](const OrvZString& s) { return s.Left(-1); }, ""},
        StringSubStringCase{"LeftBeyond", "hello", [](const OrvZString& s) { return s.Left(99); }, "hello"},
        StringSubStringCase{"Mid", "hello", [](const OrvZString& s) { return s.Mid(3); }, "lo"},
        StringSubStringCase{"MidNegative", "hello", [](const OrvZString& s) { return s.Mid(-2); }, "hello"},
        StringSubStringCase{"MidBeyond", "hello", [](const OrvZString& s) { return s.Mid(99); }, ""},
        StringSubStringCase{"MidCount", "hello", [](const OrvZString& s) { return s.Mid(1, 3); }, "ell"},
        StringSubStringCase{"MidCountBeyond", "hello", [](const OrvZString& s) { return s.Mid(3, 99); }, "lo"},
        StringSubStringCase{"MidNegativeCount", "hello", [](const OrvZString& s) { return s.Mid(1, -1); }, ""},
        StringSubStringCase{"Right", "hello", [](const OrvZString& s) { return s.Right(3); }, "llo"},
        StringSubStringCase{"RightBeyond", "hello", [](const OrvZString& s) { return s.Right(99); }, "hello"},
        StringSubStringCase{"RightNegative", "hello", [](const OrvZString& s) { return s.Right(-1); }, ""},
        StringSubStringCase{"SpanIncludingStopsAtLetter", "12.5a",
                            [](const OrvZString& s) { return s.SpanIncluding(".0123456789"); }, "12.5"},
        StringSubStringCase{"SpanIncludingWhole", "12.50",
                            [](const OrvZString& s) { return s.SpanIncluding(".0123456789"); }, "12.50"},
        StringSubStringCase{"SpanExcludingComma", "a,b", [](const OrvZString& s) { return s.SpanExcluding(","); }, "a"},
        StringSubStringCase{"SpanExcludingNoComma", "abc", [](const OrvZString& s) { return s.SpanExcluding(","); },
                            "abc"}),
    [](const ::testing::TestParamInfo<StringSubStringCase>& info) { return std::string(info.param.name); });

namespace {
struct StringChangeCase {
  const char* name;
  const char* text;
  std::function<bool(OrvZString&)> change;  // the operation's answer where it has one, else true
  const char* expected;
  bool answer;
};
}  // namespace

class OrvZStringChangeTest : public ::testing::TestWithParam<StringChangeCase> {};

TEST_P(OrvZStringChangeTest, ChangesTheTextInPlace) {
  const StringChangeCase& c = GetParam();
  OrvZString s(c.text);
  EXPECT_EQ(c.change(s), c.answer);
  EXPECT_STREQ(s.GetString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringChangeTest,
    ::testing::Values(
        StringChangeCase{"RemoveQuotesTwoQuotes", "\"\"", [](OrvZString& s) { return s.RemoveQuotes(); }, "", true},
        StringChangeCase{"RemoveQuotesOneQuote", "\"", [](OrvZString& s) { return s.RemoveQuotes(); }, "\"", false},
        StringChangeCase{"RemoveQuotesAroundText", "\"C:\\a b\"", [](OrvZString& s) { return s.RemoveQuotes(); },
                         "C:\\a b", true},
        StringChangeCase{"RemoveQuotesOnlyOnePair", "\"\"x\"\"", [](OrvZString& s) { return s.RemoveQuotes(); },
                         "\"x\"", true},
        StringChangeCase{"RemoveQuotesUnbalanced", "\"abc", [](OrvZString& s) { return s.RemoveQuotes(); }, "\"abc",
                         false},
        StringChangeCase{"MakeLowerLeavesHighBytes", "AB\xC3\x89Z\x82\x60",
                         [](OrvZString& s) {
                           s.MakeLower();
                           return true;
                         },
                         "ab\xC3\x89z\x82\x60", true},
        StringChangeCase{"MakeUpperLeavesHighBytes", "ab\xE3\x81\x82z\x82\x81",
                         [](OrvZString& s) {
                           s.MakeUpper();
                           return true;
                         },
                         "AB\xE3\x81\x82Z\x82\x81", true},
        StringChangeCase{"Trim", "\t a b \t",
                         [](OrvZString& s) {
                           s.Trim();
                           return true;
                         },
                         "a b", true},
        StringChangeCase{"TrimAllBlank", " \t ",
                         [](OrvZString& s) {
                           s.Trim();
                           return true;
                         },
                         "", true},
        StringChangeCase{"TrimLeavesOtherWhiteSpace", "\nx\r",
                         [](OrvZString& s) {
                           s.Trim();
                           return true;
                         },
                         "\nx\r", true},
        StringChangeCase{"TruncateNegative", "abc",
                         [](OrvZString& s) {
                           s.Truncate(-4);
                           return true;
                         },
                         "", true}),
    [](const ::testing::TestParamInfo<StringChangeCase>& info) { return std::string(info.param.name); });

TEST(OrvZStringTest, GetBufferGivesRoomBehindTheTextFilledWithZeros) {
  OrvZString s("abc");
  char* buffer = s.GetBuffer(10);
  for (int i = 3; i <= 10; ++i) EXPECT_EQ(buffer[i], '\0') << i;
  std::memcpy(buffer, "0123456789", 11);
  EXPECT_STREQ(s.GetString(), "0123456789");
  EXPECT_EQ(s.GetBuffer(4), s.GetString());  // long enough already: no move
}

TEST(OrvZStringTest, ComparesWholeTextsCaseSensitively) {
  const OrvZString s("abc", OrvZString::WHOLE_TEXT, 65001);
  EXPECT_TRUE(s == "abc");
  EXPECT_TRUE("abc" == s);
  EXPECT_TRUE(s != "ab");
  EXPECT_TRUE(s != "ABC");
  EXPECT_TRUE("abcd" != s);
  EXPECT_TRUE(OrvZString("") == static_cast<const char*>(nullptr));
  EXPECT_TRUE(s == OrvZString("abc", OrvZString::WHOLE_TEXT, 65001));
  EXPECT_TRUE(s != OrvZString("abcd", OrvZString::WHOLE_TEXT, 65001));
  EXPECT_TRUE(s == s);
}

TEST(OrvZStringTest, CompareNoCaseFoldsAsciiLettersOnly) {
  const OrvZString s("Hello");
  EXPECT_EQ(s.CompareNoCase("hELLO"), 0);
  EXPECT_LT(s.CompareNoCase("hellp"), 0);
  EXPECT_GT(s.CompareNoCase("hell"), 0);
  EXPECT_NE(OrvZString("\xC3\x89").CompareNoCase("\xC3\xA9"), 0);
}

TEST(OrvZStringTest, GetAtReadsBytesUpToTheTerminator) {
  const OrvZString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_EQ(s.GetAt(3), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_TRUE(OrvZString().IsEmpty());
}

TEST(OrvZStringTest, ARefusedBlockLeavesTheOldText) {
  OrvZString s(Repeat(200, 'o').c_str());
  {
    orvtest::FailingAllocator allocator(-1);
    EXPECT_THROW(s = Repeat(300).c_str(), std::bad_alloc);
    EXPECT_THROW(s += "x", std::bad_alloc);
    EXPECT_THROW(OrvZString(Repeat(300).c_str()), std::bad_alloc);
  }
  EXPECT_EQ(std::string(s.GetString()), Repeat(200, 'o'));
  s += "x";  // the lock was released on the way out
  EXPECT_EQ(s.GetLength(), 201);
}

TEST(OrvZStringTest, EveryOperationReleasesTheLock) {
  OrvZString s("  \"Text\"  ");
  s.Trim();
  s.RemoveQuotes();
  s.Left(2);
  s.Find("x");
  s.GetString();
  s.Format("%s%s", "a", Repeat(300).c_str());
  EXPECT_EQ(s.lock.m_lLockWord.load(), 0);
  EXPECT_EQ(s.lock.GetHolderLine(), OrvZSemaphoreX::GUARD_UNLOCKED);
}

TEST(OrvZStringTest, RecordCopiesItsTextByTheStringRules) {
  OrvZStringRecord record;
  record.number = 4;
  record.text = Repeat(200).c_str();
  const OrvZStringRecord copy = record;
  record.text.Empty();
  EXPECT_EQ(copy.number, 4);
  EXPECT_EQ(std::string(copy.text.GetString()), Repeat(200));
  EXPECT_NE(copy.text.text, copy.text.inlineText);
}
