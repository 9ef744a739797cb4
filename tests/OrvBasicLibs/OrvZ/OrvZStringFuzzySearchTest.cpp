#include "OrvBasicLibs/OrvZ/OrvZStringFuzzySearch.h"

#include <gtest/gtest.h>

TEST(OrvZStringFuzzySearchTest, AFuzzySearchTermCopiesTextTokensAndFlag) {
  OrvZStringFuzzySearch term(OrvZString("EF50mm f/1.8", OrvZString::WHOLE_TEXT, 932));
  EXPECT_EQ(term.Text.GetCodePage(), 932);
  EXPECT_EQ(term.Tokenized, 0);
  term.Tokens.AddTail(OrvZString("EF"));
  term.Tokenized = 1;
  const OrvZStringFuzzySearch copy(term);
  EXPECT_STREQ(copy.Text.GetString(), "EF50mm f/1.8");
  EXPECT_EQ(copy.Tokens.GetCount(), 1);
  EXPECT_EQ(copy.Tokenized, 1);
  OrvZStringFuzzySearch assigned;
  assigned = term;
  EXPECT_EQ(assigned.Text.GetCodePage(), 932);
  EXPECT_EQ(assigned.Tokens.GetCount(), 1);
}
