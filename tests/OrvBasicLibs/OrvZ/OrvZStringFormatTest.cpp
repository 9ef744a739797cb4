#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"
#include "tests/support/FailingAllocator.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cwchar>
#include <new>
#include <string>

using orvztest::BlockSizeRecorder;

TEST(OrvZStringFormatTest, A127ByteResultStaysInlineAnd128BytesTakeAnExactBlock) {
  BlockSizeRecorder recorder;
  OrvZString s;
  s.Format("%s%d", std::string(126, 'f').c_str(), 7);
  EXPECT_EQ(s.GetLength(), 127);
  EXPECT_EQ(s.text, s.inlineText);
  s.Format("%s%d", std::string(127, 'f').c_str(), 7);
  EXPECT_EQ(std::string(s.GetString()), std::string(127, 'f') + "7");
  ASSERT_NE(s.text, s.inlineText);
  EXPECT_EQ(recorder.SizeOf(s.text), 129u);
}

// Far beyond the 102,400 bytes a fixed format area would hold: the text is neither cut nor
// written past any buffer (the sanitizer build checks the second half).
TEST(OrvZStringFormatTest, AVeryLongTextIsProducedWhole) {
  BlockSizeRecorder recorder;
  const std::string body(200 * 1024, 'x');
  OrvZString s;
  s.Format("<%s|%d|%08.3f>", body.c_str(), 42, 2.5);
  const std::string expected = "<" + body + "|42|0002.500>";
  EXPECT_EQ(std::string(s.GetString()), expected);
  EXPECT_EQ(recorder.SizeOf(s.text), expected.size() + 1);
  s.Format("%0150000d", 1);
  EXPECT_EQ(s.GetLength(), 150000);
  EXPECT_EQ(s.GetAt(149999), '1');
}

TEST(OrvZStringFormatTest, TheStringsOwnTextMayBeAnArgument) {
  OrvZString s("abc");
  s.Format("%s-%s", s.GetString(), s.GetString());
  EXPECT_STREQ(s.GetString(), "abc-abc");
  s = std::string(200, 'h').c_str();
  s.Format("%s+%s", s.GetString(), s.GetString());
  EXPECT_EQ(std::string(s.GetString()), std::string(200, 'h') + "+" + std::string(200, 'h'));
}

TEST(OrvZStringFormatTest, FormattingKeepsTheCodePage) {
  OrvZString s("x", OrvZString::WHOLE_TEXT, 932);
  s.Format("%d", 12);
  EXPECT_STREQ(s.GetString(), "12");
  EXPECT_EQ(s.GetCodePage(), 932);
}

TEST(OrvZStringFormatTest, AFormatErrorLeavesTheStringUnchanged) {
  OrvZString s("before");
  // A wide character the C locale cannot write is an encoding error of the formatter.
  s.Format("%lc", static_cast<wint_t>(0x3042));
  EXPECT_STREQ(s.GetString(), "before");
  s.Format(nullptr);
  EXPECT_STREQ(s.GetString(), "");
}

TEST(OrvZStringFormatTest, ARefusedBlockLeavesTheOldText) {
  OrvZString s("kept");
  orvtest::FailingAllocator allocator(-1);
  EXPECT_THROW(s.Format("%s", std::string(300, 'z').c_str()), std::bad_alloc);
  EXPECT_STREQ(s.GetString(), "kept");
  s.Format("%d", 5);  // inline: no block needed
  EXPECT_STREQ(s.GetString(), "5");
}

TEST(OrvZStringFormatTest, NumbersAreWrittenWithAPointWhateverTheThreadsLocale) {
  OrvZString s;
  {
    orvtest::CommaLocaleScope comma;
    if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
    s.Format("%.2f;%g", 1.5, 0.25);
  }
  EXPECT_STREQ(s.GetString(), "1.50;0.25");
}
