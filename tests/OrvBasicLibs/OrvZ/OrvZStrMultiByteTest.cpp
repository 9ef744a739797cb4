#include "OrvBasicLibs/OrvZ/OrvZStrMultiByte.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// 0x95 0x5C is a kanji whose second byte is the backslash; 0x83 0x61 one whose second byte is "a".

TEST(OrvZStrMultiByteTest, FindCharSkipsSecondBytesOfDoubleByteCharacters) {
  EXPECT_EQ(OrvZStrFindCharSJIS("\x95\x5C", '\\'), -1);
  EXPECT_EQ(OrvZStrFindCharSJIS("\x95\x5C\\dir", '\\'), 2);
  EXPECT_EQ(OrvZStrFindCharSJIS("ab\\", '\\'), 2);
  EXPECT_EQ(OrvZStrFindCharSJIS("\x83\x61"
                                "a",
                                'a'),
            2);
  // A lead byte right before the terminator ends the search.
  EXPECT_EQ(OrvZStrFindCharSJIS("x\x95", '\x95'), -1);
  EXPECT_EQ(OrvZStrFindCharSJIS("", 'a'), -1);
  EXPECT_EQ(OrvZStrFindCharSJIS(nullptr, 'a'), -1);
}

TEST(OrvZStrMultiByteTest, FindPatternStartsOnlyAtCharacterStarts) {
  EXPECT_EQ(OrvZStrFindSJIS("\x95\x5C"
                            "x\\x",
                            "\\x"),
            3);
  EXPECT_EQ(OrvZStrFindSJIS("\x95\x5C"
                            "x",
                            "\\x"),
            -1);
  EXPECT_EQ(OrvZStrFindSJIS("abcabc", "ca"), 2);
  EXPECT_EQ(OrvZStrFindSJIS("ab", "abc"), -1);
  EXPECT_EQ(OrvZStrFindSJIS("a\x95\x5C", "\x95\x5C"), 1);
}

TEST(OrvZStrMultiByteTest, APatternBeginningWithALeadByteIsTriedEverywhere) {
  // UTF-8 "あ日": the last byte of "あ" (0x82) looks like a Shift-JIS lead byte and would swallow the
  // first byte of "日" if only character starts were tried.
  EXPECT_EQ(OrvZStrFindSJIS("\xE3\x81\x82\xE6\x97\xA5", "\xE6\x97\xA5"), 3);
}

TEST(OrvZStrMultiByteTest, UpperCaseLeavesDoubleByteCharactersAlone) {
  char text[] =
      "ab\x95\x5C"
      "c\x83\x61z\xE9";
  EXPECT_EQ(OrvZStrUpperSJIS(text), text);
  EXPECT_EQ(std::string(text), std::string("AB\x95\x5C"
                                           "C\x83\x61Z\xE9"));
  char dangling[] = "a\x83";
  EXPECT_EQ(std::string(OrvZStrUpperSJIS(dangling)), std::string("A\x83"));
  EXPECT_EQ(OrvZStrUpperSJIS(nullptr), nullptr);
}

TEST(OrvZStrMultiByteTest, CompareNoCaseNormalisesBothTexts) {
  EXPECT_EQ(OrvZStrCompareNoCase("abc", "ABC"), 0);
  EXPECT_LT(OrvZStrCompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(OrvZStrCompareNoCase("b", "A"), 0);
  EXPECT_EQ(OrvZStrCompareNoCase(nullptr, "abc"), INT32_MAX);
  EXPECT_EQ(OrvZStrCompareNoCase("abc", nullptr), INT32_MAX);

  // The marked form of a text and its system code page (UTF-8) form are the same text.
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, u"Caf\u00E9.JPG");
  EXPECT_EQ(OrvZStrCompareNoCase(marked.GetString(), "caf\xC3\xA9.jpg"), 0);
  EXPECT_NE(OrvZStrCompareNoCase(marked.GetString(), "cafe.jpg"), 0);
}
