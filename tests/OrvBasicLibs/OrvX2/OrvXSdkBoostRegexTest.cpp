#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(OrvZStringList& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetAt(i).GetString());
  return out;
}

struct Search {
  bool found;
  int32_t position;
  std::vector<std::string> results;
};

Search RunSearch(const char* pattern, const std::string& text, bool ignoreCase, int32_t position) {
  OrvXSdkBoostRegex regex;
  regex.SetPattern(OrvZString(pattern));
  OrvZStringList results;
  const OrvZString subject(text.c_str());
  const bool found = regex.Search(subject, ignoreCase, position, results);
  return {found, position, Texts(results)};
}

TEST(OrvXSdkBoostRegexTest, SuccessiveSearchesWalkThroughTheMatches) {
  OrvXSdkBoostRegex regex;
  regex.SetPattern(OrvZString("[0-9]+"));
  const OrvZString text("a1b23");
  int32_t position = 0;
  OrvZStringList results;

  ASSERT_TRUE(regex.Search(text, false, position, results));
  EXPECT_EQ(position, 2);
  EXPECT_EQ(Texts(results), (std::vector<std::string>{"1"}));

  ASSERT_TRUE(regex.Search(text, false, position, results));
  EXPECT_EQ(position, 5);
  // The list is appended to, not emptied.
  EXPECT_EQ(Texts(results), (std::vector<std::string>{"1", "23"}));

  EXPECT_FALSE(regex.Search(text, false, position, results));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(Texts(results), (std::vector<std::string>{"1", "23"}));
}

TEST(OrvXSdkBoostRegexTest, MatchesFollowThePerlRules) {
  struct Case {
    const char* pattern;
    std::string text;
    bool ignoreCase;
    int32_t start;
    Search expected;
  };
  const Case cases[] = {
      // A group that does not take part gives an empty string in its place.
      {"(a)(x)?(b)", "zab", false, 0, {true, 3, {"ab", "a", "", "b"}}},
      {"(a)|(b)", "b", false, 0, {true, 1, {"b", "", "b"}}},
      // Letter case only with the flag.
      {"hello", "HeLLO world", true, 0, {true, 5, {"HeLLO"}}},
      {"hello", "HeLLO world", false, 0, {false, 0, {}}},
      {"[a-z]+", "ABC", true, 0, {true, 3, {"ABC"}}},
      // A match of length 0 at the start position leaves the position.
      {"x*", "abc", false, 1, {true, 1, {""}}},
      {"$", "abc", false, 3, {true, 3, {""}}},
      // "." crosses line breaks, as the XMP reader's multi-line patterns need.
      {"a.b", "a\nb", false, 0, {true, 3, {"a\nb"}}},
      {"<x>(.*)</x>", "<x>one\r\ntwo</x>", false, 0, {true, 15, {"<x>one\r\ntwo</x>", "one\r\ntwo"}}},
      // A greedy lead takes the last occurrence, case ignored, across lines.
      {".*<aux:Lens>([^<]*)</aux:Lens>",
       "<AUX:LENS>first</AUX:LENS>\n<aux:Lens>second</aux:Lens>\n",
       true,
       0,
       {true, 54, {"<AUX:LENS>first</AUX:LENS>\n<aux:Lens>second</aux:Lens>", "second"}}},
      // The search starts at the position; the match is found behind it.
      {"[0-9]", "12345", false, 3, {true, 4, {"4"}}},
      {"^1", "12345", false, 1, {false, 1, {}}},
      // The empty pattern matches at the start.
      {"", "abc", false, 2, {true, 2, {""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    const Search got = RunSearch(c.pattern, c.text, c.ignoreCase, c.start);
    EXPECT_EQ(got.found, c.expected.found);
    EXPECT_EQ(got.position, c.expected.position);
    EXPECT_EQ(got.results, c.expected.results);
  }
}

TEST(OrvXSdkBoostRegexTest, FailedSearchesChangeNeitherResultsNorPosition) {
  struct Case {
    const char* what;
    const char* pattern;
    std::string text;
    int32_t start;
  };
  const Case cases[] = {
      {"pattern that does not compile", "(", "abc", 0},
      {"unbalanced class", "[a-", "abc", 0},
      {"bad repeat", "*a", "abc", 0},
      {"position before the text", "a", "abc", -1},
      {"position beyond the text", "", "abc", 4},
      // Nested unbounded repeats over a text that never matches: the engine stops at its
      // complexity bound (it throws) instead of searching for ever.
      {"search beyond the engine's bounds", "(x+x+)+y", std::string(30, 'x'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrvXSdkBoostRegex regex;
    regex.SetPattern(OrvZString(c.pattern));
    OrvZStringList results;
    results.Add("kept");
    int32_t position = c.start;
    EXPECT_FALSE(regex.Search(OrvZString(c.text.c_str()), false, position, results));
    EXPECT_EQ(position, c.start);
    EXPECT_EQ(Texts(results), (std::vector<std::string>{"kept"}));
  }
}

TEST(OrvXSdkBoostRegexTest, ResultsCarryTheTextsCodePageAndThePatternIsACopy) {
  OrvXSdkBoostRegex regex;
  OrvZString pattern("b+", OrvZString::WHOLE_TEXT, OrvZString::CODEPAGE_UTF8);
  regex.SetPattern(pattern);
  pattern = "zzz";  // the object holds its own copy

  const OrvZString text("abbc", OrvZString::WHOLE_TEXT, 932);
  int32_t position = 0;
  OrvZStringList results;
  ASSERT_TRUE(regex.Search(text, false, position, results));
  ASSERT_EQ(results.GetCount(), 1);
  EXPECT_STREQ(results.GetAt(0).GetString(), "bb");
  EXPECT_EQ(results.GetAt(0).GetCodePage(), 932);
}

TEST(OrvXSdkBoostRegexTest, InstalledFactoryHandsOutBoostRegexes) {
  OrvXSdkBoostRegex::InstallFactory();
  std::unique_ptr<OrvZRegex> regex(OrvZRegex::Create());
  OrvZRegex::SetCreator(nullptr);
  ASSERT_NE(regex, nullptr);
  EXPECT_NE(dynamic_cast<OrvXSdkBoostRegex*>(regex.get()), nullptr);

  regex->SetPattern(OrvZString("[0-9]+"));
  OrvZStringList results;
  int32_t position = 0;
  EXPECT_TRUE(regex->Search(OrvZString("ab12"), false, position, results));
  EXPECT_EQ(position, 4);
}

}  // namespace
