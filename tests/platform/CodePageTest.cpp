#include "platform/CodePage.h"

#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Decoded {
  bool ok;
  std::u16string text;
  DWORD error;
};

// Asks for the size, then converts into a buffer of exactly that size.
Decoded Decode(UINT codePage, DWORD flags, const std::string& bytes) {
  SetLastError(ERROR_SUCCESS);
  const int count = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), count, nullptr, 0);
  if (needed == 0) return {false, u"", GetLastError()};
  std::vector<WCHAR> out(static_cast<size_t>(needed));
  const int written = MultiByteToWideChar(codePage, flags, bytes.data(), count, out.data(), needed);
  EXPECT_EQ(written, needed);
  return {true, std::u16string(out.data(), static_cast<size_t>(written)), GetLastError()};
}

struct Encoded {
  bool ok;
  std::string bytes;
  BOOL usedDefault;
  DWORD error;
};

Encoded Encode(UINT codePage, DWORD flags, const std::u16string& wide, const char* defaultChar = nullptr,
               bool askUsed = true) {
  SetLastError(ERROR_SUCCESS);
  BOOL used = 2;
  BOOL* usedArgument = askUsed ? &used : nullptr;
  const int count = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, flags, wide.data(), count, nullptr, 0, defaultChar, usedArgument);
  if (needed == 0) return {false, "", used, GetLastError()};
  std::string out(static_cast<size_t>(needed), '\0');
  const int written =
      WideCharToMultiByte(codePage, flags, wide.data(), count, out.data(), needed, defaultChar, usedArgument);
  EXPECT_EQ(written, needed);
  return {true, out, used, GetLastError()};
}

class AnsiCodePage {
 public:
  explicit AnsiCodePage(UINT codePage) : m_previous(GetACP()) { m_set = platform::SetAnsiCodePage(codePage); }
  ~AnsiCodePage() { platform::SetAnsiCodePage(m_previous); }
  AnsiCodePage(const AnsiCodePage&) = delete;
  AnsiCodePage& operator=(const AnsiCodePage&) = delete;
  bool IsSet() const { return m_set; }

 private:
  UINT m_previous;
  bool m_set = false;
};

const std::string kNihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string kNihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

}  // namespace

// Byte input of a code page and the wide text it gives with flags 0; `valid` inputs convert the
// same with MB_ERR_INVALID_CHARS, the others fail there.
namespace {
struct CodePageDecodeCase {
  const char* name;
  UINT codePage;
  std::string bytes;
  std::u16string wide;
  bool valid;
};
}  // namespace

class CodePageDecodeTest : public ::testing::TestWithParam<CodePageDecodeCase> {};

TEST_P(CodePageDecodeTest, ReplacesInvalidInputUnlessStrict) {
  const CodePageDecodeCase& c = GetParam();
  const Decoded lenient = Decode(c.codePage, 0, c.bytes);
  ASSERT_TRUE(lenient.ok);
  EXPECT_EQ(lenient.text, c.wide);
  const Decoded strict = Decode(c.codePage, MB_ERR_INVALID_CHARS, c.bytes);
  EXPECT_EQ(strict.ok, c.valid);
  if (c.valid) {
    EXPECT_EQ(strict.text, c.wide);
  } else {
    EXPECT_EQ(strict.error, ERROR_NO_UNICODE_TRANSLATION);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodePageDecodeTest,
    ::testing::Values(CodePageDecodeCase{"Utf8Ascii", CP_UTF8, "abc", u"abc", true},
                      CodePageDecodeCase{"Utf8Japanese", CP_UTF8, kNihongoUtf8, u"\u65E5\u672C\u8A9E", true},
                      CodePageDecodeCase{"Utf8FourBytes", CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600", true},
                      CodePageDecodeCase{"Utf8LoneContinuation", CP_UTF8, "a\x80z", u"a\uFFFDz", false},
                      CodePageDecodeCase{"Utf8TruncatedSequenceIsOneReplacement", CP_UTF8,
                                         "\xE3\x81"
                                         "A",
                                         u"\uFFFDA", false},
                      CodePageDecodeCase{"Utf8TruncatedAtEnd", CP_UTF8, "ab\xF0\x9F\x98", u"ab\uFFFD", false},
                      CodePageDecodeCase{"Utf8Overlong", CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD", false},
                      CodePageDecodeCase{"Utf8EncodedSurrogate", CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
                      CodePageDecodeCase{"Utf8AboveUnicode", CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
                                         false},
                      CodePageDecodeCase{"Utf8InvalidByte", CP_UTF8, "\xFF", u"\uFFFD", false},
                      CodePageDecodeCase{"Cp932Japanese", 932, kNihongoSjis, u"\u65E5\u672C\u8A9E", true},
                      CodePageDecodeCase{"Cp932HalfWidthKatakanaAndBackslash", 932, "\xB1\\", u"\uFF71\\", true},
                      CodePageDecodeCase{"Cp932LeadByteWithoutTrail", 932, "\x81 A", u"\uFFFD A", false},
                      CodePageDecodeCase{"Cp932LeadByteAtEnd", 932, "ab\x82", u"ab\uFFFD", false},
                      CodePageDecodeCase{"Cp1252", 1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC", true}),
    [](const ::testing::TestParamInfo<CodePageDecodeCase>& info) { return std::string(info.param.name); });

// Wide input and the bytes it gives, with whether the default character had to be used.
namespace {
struct CodePageEncodeCase {
  const char* name;
  UINT codePage;
  std::u16string wide;
  const char* defaultChar;
  std::string bytes;
  bool usedDefault;
};
}  // namespace

class CodePageEncodeTest : public ::testing::TestWithParam<CodePageEncodeCase> {};

TEST_P(CodePageEncodeTest, WritesTheCodePageOrTheDefaultCharacter) {
  const CodePageEncodeCase& c = GetParam();
  const Encoded e = Encode(c.codePage, 0, c.wide, c.defaultChar);
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_EQ(e.bytes, c.bytes);
  EXPECT_EQ(e.usedDefault != FALSE, c.usedDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodePageEncodeTest,
    ::testing::Values(
        CodePageEncodeCase{"Cp932Japanese", 932, u"\u65E5\u672C\u8A9E", nullptr, kNihongoSjis, false},
        CodePageEncodeCase{"Cp932UnmappableGivesQuestionMark", 932, u"a\u65E5\u00E9", nullptr, "a\x93\xFA?", true},
        CodePageEncodeCase{"Cp932CallersDefaultCharacter", 932, u"\u00E9x", "*", "*x", true},
        CodePageEncodeCase{"Cp932PairOutsideThePageIsOneCharacter", 932, u"\U0001F600", nullptr, "?", true},
        CodePageEncodeCase{"Cp932LoneSurrogate", 932,
                           u"a\xD800"
                           u"b",
                           nullptr, "a?b", true},
        CodePageEncodeCase{"Cp1252", 1252, u"caf\u00E9\u20AC\u3042", nullptr, "caf\xE9\x80?", true}),
    [](const ::testing::TestParamInfo<CodePageEncodeCase>& info) { return std::string(info.param.name); });

TEST(CodePageTest, Utf8EncodingReplacesOrRefusesLoneSurrogates) {
  const Encoded pair = Encode(CP_UTF8, 0, u"\U0001F600", nullptr, false);
  ASSERT_TRUE(pair.ok);
  EXPECT_EQ(pair.bytes, "\xF0\x9F\x98\x80");
  const Encoded lenient = Encode(CP_UTF8, 0, u"a\xDC00", nullptr, false);
  ASSERT_TRUE(lenient.ok);
  EXPECT_EQ(lenient.bytes, "a\xEF\xBF\xBD");
  const Encoded strict = Encode(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", nullptr, false);
  EXPECT_FALSE(strict.ok);
  EXPECT_EQ(strict.error, ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePageTest, CountMinusOneConvertsTheTerminatorToo) {
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "", -1, nullptr, 0), 1);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 4);
  WCHAR wide[3] = {1, 1, 1};
  ASSERT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0z", -1, wide, 3), 3);
  EXPECT_EQ(wide[0], u'\u3042');
  EXPECT_EQ(wide[1], u'z');
  EXPECT_EQ(wide[2], 0);
}

TEST(CodePageTest, AnOutputThatDoesNotFitFailsAndWritesNothing) {
  WCHAR wide[2] = {u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(wide[0], u'x');
  char bytes[6] = "xxxxx";
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5\u672C\u8A9E", 3, bytes, 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(bytes, "xxxxx");
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5\u672C\u8A9E", 3, bytes, 6, nullptr, nullptr), 6);
}

namespace {
struct CodePageRefusalCase {
  const char* name;
  std::function<int()> call;
  DWORD error;
};
}  // namespace

class CodePageRefusalTest : public ::testing::TestWithParam<CodePageRefusalCase> {};

TEST_P(CodePageRefusalTest, FailsWithTheWindowsCode) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetParam().call(), 0);
  EXPECT_EQ(GetLastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodePageRefusalTest,
    ::testing::Values(
        CodePageRefusalCase{"NullInput", [] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, nullptr, 0); },
                            ERROR_INVALID_PARAMETER},
        CodePageRefusalCase{"ZeroInputCount", [] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, nullptr, 0); },
                            ERROR_INVALID_PARAMETER},
        CodePageRefusalCase{"UnknownCodePage", [] { return MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0); },
                            ERROR_INVALID_PARAMETER},
        CodePageRefusalCase{"OemCodePage", [] { return MultiByteToWideChar(1, 0, "a", 1, nullptr, 0); },
                            ERROR_INVALID_PARAMETER},
        CodePageRefusalCase{"Utf8TakesNoPrecomposedFlag",
                            [] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, nullptr, 0); },
                            ERROR_INVALID_FLAGS},
        CodePageRefusalCase{"Utf7TakesNoStrictFlag",
                            [] { return MultiByteToWideChar(CP_UTF7, MB_ERR_INVALID_CHARS, "a", 1, nullptr, 0); },
                            ERROR_INVALID_FLAGS},
        CodePageRefusalCase{"CompositionIsNotSupported",
                            [] { return MultiByteToWideChar(1252, 0x2 /* MB_COMPOSITE */, "a", 1, nullptr, 0); },
                            ERROR_INVALID_FLAGS},
        CodePageRefusalCase{"Utf8TakesNoDefaultCharacter",
                            [] {
                              BOOL used = FALSE;
                              return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used);
                            },
                            ERROR_INVALID_PARAMETER},
        CodePageRefusalCase{
            "StrictFlagOnlyForUtf8",
            [] { return WideCharToMultiByte(932, WC_ERR_INVALID_CHARS, u"a", 1, nullptr, 0, nullptr, nullptr); },
            ERROR_INVALID_FLAGS},
        CodePageRefusalCase{"NegativeOutputCount",
                            [] { return WideCharToMultiByte(932, 0, u"a", 1, nullptr, -1, nullptr, nullptr); },
                            ERROR_INVALID_PARAMETER}),
    [](const ::testing::TestParamInfo<CodePageRefusalCase>& info) { return std::string(info.param.name); });

TEST(CodePageTest, Utf7RoundTrip) {
  const std::u16string text = u"Hi Mom -\u263A-! \u65E5\u672C";
  const Encoded e = Encode(CP_UTF7, 0, text, nullptr, false);
  ASSERT_TRUE(e.ok);
  for (unsigned char c : e.bytes) EXPECT_LT(c, 0x80);
  const Decoded d = Decode(CP_UTF7, 0, e.bytes);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.text, text);
}

TEST(CodePageTest, TheAnsiCodePageIsUtf8UntilTheProcessSetsAnother) {
  EXPECT_EQ(GetACP(), CP_UTF8);
  EXPECT_EQ(Decode(CP_ACP, 0, kNihongoUtf8).text, u"\u65E5\u672C\u8A9E");
  {
    AnsiCodePage japanese(932);
    ASSERT_TRUE(japanese.IsSet());
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(Decode(CP_ACP, MB_PRECOMPOSED, kNihongoSjis).text, u"\u65E5\u672C\u8A9E");
    const Encoded e = Encode(CP_ACP, 0, u"\u65E5\u00E9");
    EXPECT_EQ(e.bytes, "\x93\xFA?");
    EXPECT_TRUE(e.usedDefault);
  }
  EXPECT_EQ(GetACP(), CP_UTF8);
}

TEST(CodePageTest, PagesThatCannotBeTheAnsiPageAreRefused) {
  for (UINT page : {0u, 1u, 3u, 1200u, 65000u, 12345u}) {
    EXPECT_FALSE(platform::SetAnsiCodePage(page)) << page;
    EXPECT_EQ(GetACP(), CP_UTF8);
  }
}

// UTF-8 reached through CP_ACP is an ANSI page for the caller: it takes the default-character
// arguments, and a lone surrogate counts as a replaced character.
TEST(CodePageTest, Utf8ThroughTheAnsiPageReportsReplacedCharacters) {
  const Encoded clean = Encode(CP_ACP, 0, u"\u3042");
  ASSERT_TRUE(clean.ok);
  EXPECT_EQ(clean.bytes, "\xE3\x81\x82");
  EXPECT_FALSE(clean.usedDefault);
  const Encoded broken = Encode(CP_ACP, 0, u"a\xD800");
  ASSERT_TRUE(broken.ok);
  EXPECT_EQ(broken.bytes, "a\xEF\xBF\xBD");
  EXPECT_TRUE(broken.usedDefault);
  EXPECT_EQ(Encode(CP_ACP, 0, u"a\xD800", "?").bytes, "a?");
}

TEST(CodePageTest, LastErrorKeepsTheLastCode) {
  SetLastError(ERROR_INVALID_FLAGS);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 0), 1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);  // success leaves it alone
}
