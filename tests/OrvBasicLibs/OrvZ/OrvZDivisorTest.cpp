#include "OrvBasicLibs/OrvZ/OrvZDivisor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

OrvZDivisor Started(int32_t n) {
  // Users zero the count and half, set the record to 1 and then to the real count.
  OrvZDivisor d;
  std::memset(&d, 0x5A, sizeof d);
  d.divisor = 0;
  d.half = 0;
  OrvZSetDivisor(&d, 1);
  OrvZSetDivisor(&d, n);
  return d;
}

// The sums where a short reciprocal goes wrong: around every multiple near both ends of the range,
// the largest sum, and random sums.
std::vector<uint32_t> SumsFor(uint32_t n, std::mt19937& random) {
  std::vector<uint32_t> sums = {0u, 1u, 0xFFFFFFFFu, 0xFFFFFFFEu};
  const uint64_t lastK = 0xFFFFFFFFull / n;
  for (uint64_t k : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{255}, lastK - 1, lastK}) {
    if (k == 0 || k > lastK) continue;
    sums.push_back(static_cast<uint32_t>(k * n - 1));
    sums.push_back(static_cast<uint32_t>(k * n));
  }
  for (int i = 0; i < 4; ++i) {
    const uint64_t k = std::uniform_int_distribution<uint64_t>(1, lastK)(random);
    sums.push_back(static_cast<uint32_t>(k * n - 1));
    sums.push_back(static_cast<uint32_t>(k * n));
    sums.push_back(static_cast<uint32_t>(random()));
  }
  return sums;
}

// Checks every sum of the list and stops at the first difference, so a broken reciprocal reports
// one line, not a million.
void ExpectExact(uint32_t n, std::mt19937& random) {
  const OrvZDivisor d = Started(static_cast<int32_t>(n));
  for (uint32_t s : SumsFor(n, random)) {
    const uint32_t rounded = static_cast<uint32_t>((uint64_t{s} + n / 2) / n);
    if (d.Divide(s) != s / n || d.DivideRounded(s) != rounded) {
      ADD_FAILURE() << "n " << n << " sum " << s << ": " << d.Divide(s) << " / " << d.DivideRounded(s) << ", expected "
                    << s / n << " / " << rounded;
      return;
    }
  }
}

TEST(OrvZDivisorTest, ExactForEveryCountUpTo65536) {
  std::mt19937 random(134);
  for (uint32_t n = 1; n <= 65536; ++n) ExpectExact(n, random);
}

TEST(OrvZDivisorTest, ExactForLargeCounts) {
  std::mt19937 random(7);
  for (uint32_t n : {65537u, 100000u, 1u << 20, (1u << 20) + 1, 0x7FFFFFFFu, 0x40000000u, 0x40000001u})
    ExpectExact(n, random);
  for (int i = 0; i < 2000; ++i)
    ExpectExact(std::uniform_int_distribution<uint32_t>(65537, 0x7FFFFFFF)(random), random);
}

TEST(OrvZDivisorTest, KnownQuotients) {
  const OrvZDivisor three = Started(3);
  EXPECT_EQ(three.divisor, 3);
  EXPECT_EQ(three.half, 1);
  EXPECT_EQ(three.Divide(300), 100u);
  EXPECT_EQ(three.Divide(299), 99u);
  EXPECT_EQ(three.DivideRounded(299), 100u);
  const OrvZDivisor one = Started(1);
  EXPECT_EQ(one.half, 0);
  for (uint32_t s : {0u, 1u, 255u, 0xFFFFFFFFu}) {
    EXPECT_EQ(one.Divide(s), s);
    EXPECT_EQ(one.DivideRounded(s), s);
  }
  const OrvZDivisor sixteen = Started(16);
  EXPECT_EQ(sixteen.half, 8);
  EXPECT_EQ(sixteen.Divide(16 * 1000), 1000u);
  EXPECT_EQ(sixteen.DivideRounded(16 * 1000 + 8), 1001u);
}

TEST(OrvZDivisorTest, SettingTheSameCountLeavesTheRecord) {
  OrvZDivisor d = Started(9);
  d.multiplierLow = 12345;  // marks the record: an unchanged record keeps it
  OrvZSetDivisor(&d, 9);
  EXPECT_EQ(d.multiplierLow, 12345u);
  OrvZSetDivisor(&d, 10);
  EXPECT_EQ(d.divisor, 10);
  EXPECT_EQ(d.half, 5);
  EXPECT_EQ(d.Divide(99), 9u);
}

TEST(OrvZDivisorTest, CountNotPositiveLeavesTheRecord) {
  OrvZDivisor d = Started(7);
  const OrvZDivisor before = d;
  OrvZSetDivisor(&d, 0);
  OrvZSetDivisor(&d, -3);
  EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);
  EXPECT_EQ(d.Divide(700), 100u);
}

}  // namespace
