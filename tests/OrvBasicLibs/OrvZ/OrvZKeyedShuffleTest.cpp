#include "OrvBasicLibs/OrvZ/OrvZKeyedShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

std::vector<int32_t> Permutation(const char* key, int32_t n) {
  OrvZKeyedShuffle shuffle;
  EXPECT_EQ(shuffle.SetKey(key), 0);
  std::vector<int32_t> values(static_cast<size_t>(std::max(n, 1)), -7);
  EXPECT_EQ(shuffle.MakePermutation(values.data(), n), 0);
  if (n <= 0) values.clear();
  return values;
}

bool IsPermutation(std::vector<int32_t> values) {
  std::sort(values.begin(), values.end());
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != static_cast<int32_t>(i)) return false;
  }
  return true;
}

}  // namespace

TEST(OrvZKeyedShuffleTest, SameTextGivesSamePermutationOfEveryIndex) {
  for (int32_t n : {3, 17, 1000}) {
    const std::vector<int32_t> first = Permutation("secret key", n);
    EXPECT_TRUE(IsPermutation(first)) << n;
    EXPECT_EQ(first, Permutation("secret key", n)) << n;
  }
}

TEST(OrvZKeyedShuffleTest, DifferentTextsScrambleDifferently) {
  const std::vector<int32_t> a = Permutation("alpha", 256);
  const std::vector<int32_t> b = Permutation("beta", 256);
  EXPECT_NE(a, b);
  std::vector<int32_t> identity(256);
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_NE(a, identity);
}

TEST(OrvZKeyedShuffleTest, NullAndEmptyKeysAgreeAndClearTheSeed) {
  OrvZKeyedShuffle shuffle;
  shuffle.SetKey("something");
  EXPECT_NE(shuffle.GetSeed(), 0u);
  shuffle.SetKey(nullptr);
  EXPECT_EQ(shuffle.GetSeed(), 0u);
  EXPECT_STREQ(shuffle.GetKey().GetString(), "");
  EXPECT_EQ(Permutation(nullptr, 50), Permutation("", 50));
}

TEST(OrvZKeyedShuffleTest, SmallListsFollowTheSwapRule) {
  for (const char* key : {"", "a", "another key"}) {
    EXPECT_EQ(Permutation(key, 1), std::vector<int32_t>({0})) << key;
    // r is always 0 for n = 2: the first step swaps the entries and the second swaps them back.
    EXPECT_EQ(Permutation(key, 2), std::vector<int32_t>({0, 1})) << key;
  }
}

TEST(OrvZKeyedShuffleTest, NonPositiveCountTouchesNothing) {
  OrvZKeyedShuffle shuffle;
  shuffle.SetKey("k");
  int32_t values[2] = {-7, -7};
  EXPECT_EQ(shuffle.MakePermutation(values, 0), 0);
  EXPECT_EQ(shuffle.MakePermutation(values, -4), 0);
  EXPECT_EQ(values[0], -7);
  EXPECT_EQ(values[1], -7);
}
