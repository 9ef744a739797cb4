#include "platform/WildcardMatch.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class WildcardMatchTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardMatchTest, MatchesAsFileSearchesDo) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WildcardMatchTest,
                         ::testing::Values(WildcardCase{"*", "README", true}, WildcardCase{"*.*", "README", true},
                                           WildcardCase{"*.jpg", "a.jpg", true},
                                           WildcardCase{"*.jpg", "a.JPG", false},
                                           WildcardCase{"*.jpg", "a.jpg.tif", false},
                                           WildcardCase{"a?c", "abc", true}, WildcardCase{"a?c", "ac", false},
                                           WildcardCase{"*b*b", "abxbb", true},
                                           WildcardCase{"IMG_*.NEF", "IMG_0001.NEF", true},
                                           WildcardCase{"abc", "abcd", false}, WildcardCase{"", "", true},
                                           WildcardCase{"**", "", true}));

}  // namespace
