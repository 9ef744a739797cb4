#include "platform/CrtRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(platform::CrtRand());
  return values;
}

}  // namespace

TEST(CrtRandTest, SeedOneGivesTheRunTimesFirstValues) {
  platform::CrtSrand(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(CrtRandTest, ReseedingRepeatsTheSequenceAndValuesStayInRange) {
  platform::CrtSrand(0xDEADBEEFu);
  const std::vector<int> first = Draw(1000);
  platform::CrtSrand(0xDEADBEEFu);
  EXPECT_EQ(Draw(1000), first);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, platform::CRT_RAND_MAX);
  }
}
