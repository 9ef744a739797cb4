#include "OrvBasicLibs/OrvZ/OrvZRandomMersenneTwister.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// More than three state regenerations.
constexpr int kDraws = 2000;

void ExpectStandardSequence(OrvZRandomBase& generator, std::mt19937& standard) {
  for (int i = 0; i < kDraws; ++i) ASSERT_EQ(generator.Next(), standard()) << "draw " << i;
}

}  // namespace

TEST(OrvZRandomMersenneTwisterTest, UnseededGivesTheStandardDefaultSequence) {
  OrvZRandomMersenneTwister generator;
  EXPECT_EQ(generator.Next(), 3499211612u);  // the first MT19937 output for 5489
  std::mt19937 standard;
  standard.discard(1);
  ExpectStandardSequence(generator, standard);

  generator.Seed(5489);
  std::mt19937 again(5489);
  ExpectStandardSequence(generator, again);
}

TEST(OrvZRandomMersenneTwisterTest, EverySeedGivesTheStandardSequence) {
  for (uint32_t seed : {0u, 1u, 20240601u, 0xFFFFFFFFu}) {
    OrvZRandomMersenneTwister generator;
    generator.Seed(seed);
    std::mt19937 standard(seed);
    ExpectStandardSequence(generator, standard);
  }
}

TEST(OrvZRandomMersenneTwisterTest, ReseedingRestartsTheSequence) {
  OrvZRandomMersenneTwister generator;
  generator.Seed(42);
  const uint32_t first = generator.Next();
  for (int i = 0; i < 700; ++i) generator.Next();
  generator.Seed(42);
  EXPECT_EQ(generator.Next(), first);
}
