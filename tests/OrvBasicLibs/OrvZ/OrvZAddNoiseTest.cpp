// Added grain: the periodic pattern operations and their cache, the seeded noise tiles, the grain
// chain, the tone weights and the parameter handling.
#include "OrvBasicLibs/OrvZ/OrvZAddNoise.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int16_t>>;

OrvZNoisePattern MakePattern(const Rows& rows, uint32_t key = 0) {
  OrvZNoisePattern p;
  EXPECT_EQ(p.Create(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())), 0);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) p.m_rows.m_pData[y].m_pData[x] = rows[y][x];
  if (key != 0) p.m_key.Add(key);
  return p;
}

Rows RowsOf(const OrvZNoisePattern& p) {
  Rows rows(p.m_lHeight, std::vector<int16_t>(p.m_lWidth));
  for (int y = 0; y < p.m_lHeight; ++y)
    for (int x = 0; x < p.m_lWidth; ++x) rows[y][x] = p.m_rows.m_pData[y].m_pData[x];
  return rows;
}

bool IsZeroKey(const OrvZCacheManKey& key) { return key == OrvZCacheManKey(); }

TEST(OrvZAddNoisePatternTest, ResizeInterpolatesBackToTheFirstRowAndColumn) {
  const OrvZNoisePattern source = MakePattern({{0, 100}, {200, 300}});
  OrvZNoisePattern out;
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&out, 4, 4, &source, 2, 2), 0);
  EXPECT_EQ(RowsOf(out), (Rows{{0, 50, 100, 50}, {100, 150, 200, 150}, {200, 250, 300, 250}, {100, 150, 200, 150}}));
  EXPECT_TRUE(IsZeroKey(out.m_key));
}

TEST(OrvZAddNoisePatternTest, ReduceAveragesBlocksPeriodically) {
  const OrvZNoisePattern source = MakePattern({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  OrvZNoisePattern out;
  ASSERT_EQ(OrvZAddNoise::ReducePattern(&out, 2, 2, &source, 2), 0);
  EXPECT_EQ(RowsOf(out), (Rows{{3, 3}, {4, 5}}));
  EXPECT_EQ(OrvZAddNoise::ReducePattern(&out, 2, 2, &source, 0), -1);
  EXPECT_EQ(out.m_lHeight, 0);
}

TEST(OrvZAddNoisePatternTest, BlurKeepsNonNegativeConstantsAndRoundsNegativesUp) {
  struct Case {
    int16_t value;
    int16_t expected;
  };
  for (const Case& c : {Case{0, 0}, Case{7, 7}, Case{32767, 32767}, Case{-5, -3}, Case{-1, 0}}) {
    OrvZNoisePattern p = MakePattern(Rows(6, std::vector<int16_t>(5, c.value)));
    ASSERT_EQ(OrvZAddNoise::BlurPattern(&p, 5, 6, 0.7), 0);
    EXPECT_EQ(RowsOf(p), Rows(6, std::vector<int16_t>(5, c.expected))) << c.value;
  }
}

TEST(OrvZAddNoisePatternTest, BlurIsPeriodic) {
  // One impulse at the corner spreads over the opposite edges as well, with the kernel of sigma
  // 0.7 (315, 6731, 18676, 6731, 315 of 32768) in both directions.
  Rows rows(8, std::vector<int16_t>(8, 0));
  rows[0][0] = 32767;
  OrvZNoisePattern p = MakePattern(rows);
  ASSERT_EQ(OrvZAddNoise::BlurPattern(&p, 8, 8, 0.7), 0);
  const Rows out = RowsOf(p);
  EXPECT_EQ(out[0][1], out[0][7]);
  EXPECT_EQ(out[1][0], out[7][0]);
  EXPECT_EQ(out[0][2], out[0][6]);
  EXPECT_EQ(out[0][3], 0);
  // Centre: 32767 * 18676 / 32768 twice, each rounded.
  const int32_t once = (32767 * 18676 + 16384) / 32768;
  EXPECT_EQ(out[0][0], (once * 18676 + 16384) / 32768);
}

TEST(OrvZAddNoisePatternTest, ZeroKeySourcesAreNeverCached) {
  OrvZNoisePattern source = MakePattern({{0, 100}, {200, 300}});
  OrvZNoisePattern first, second;
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&first, 4, 4, &source, 2, 2), 0);
  source.m_rows.m_pData[0].m_pData[0] = 400;
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&second, 4, 4, &source, 2, 2), 0);
  EXPECT_EQ(second.m_rows.m_pData[0].m_pData[0], 400);
  EXPECT_TRUE(IsZeroKey(second.m_key));
}

TEST(OrvZAddNoisePatternTest, KeyedResultsAreSharedThroughTheCache) {
  // A keyed source: the result is stored under the recipe's key, and a later equal recipe gets the
  // stored pattern even when the source's contents are different (the key says they are not).
  OrvZNoisePattern source = MakePattern({{1, 2}, {3, 4}}, 0xC0FFEE);
  OrvZNoisePattern first, second;
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&first, 6, 6, &source, 2, 2), 0);
  EXPECT_FALSE(IsZeroKey(first.m_key));
  source.m_rows.m_pData[0].m_pData[0] = 1000;
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&second, 6, 6, &source, 2, 2), 0);
  EXPECT_EQ(RowsOf(second), RowsOf(first));
  EXPECT_EQ(second.m_key, first.m_key);
}

TEST(OrvZAddNoisePatternTest, AFailedComputationIsNotServedLater) {
  // Sigma 0.1 makes a kernel of one tap, which blurs nothing and fails: the reserved pattern must
  // leave the cache, so the same recipe fails again instead of handing out an empty pattern.
  OrvZNoisePattern p = MakePattern(Rows(4, std::vector<int16_t>(4, 9)), 0xBAD);
  const int16_t first = OrvZAddNoise::BlurPattern(&p, 4, 4, 0.1);
  ASSERT_NE(first, 0);
  OrvZNoisePattern again = MakePattern(Rows(4, std::vector<int16_t>(4, 9)), 0xBAD);
  EXPECT_EQ(OrvZAddNoise::BlurPattern(&again, 4, 4, 0.1), first);
  EXPECT_EQ(RowsOf(again), Rows(4, std::vector<int16_t>(4, 9)));
}

const uint16_t kWhite4095[3] = {4095, 4095, 4095};

TEST(OrvZAddNoiseTest, SeededTilesStartAsExpected) {
  struct Case {
    int32_t kind;
    std::vector<int16_t> tile;
    std::vector<int16_t> pattern;
  };
  const Case cases[] = {{3, {-1796, 4250, -1898, -962}, {-898, 2125, -949, -481}},
                        {0, {-573, -1002, 1988, -742}, {-573 / 2, -1002 / 2, 1988 / 2, -742 / 2}}};
  for (const Case& c : cases) {
    OrvZAddNoise noise;
    ASSERT_EQ(noise.SetParam(c.kind, 1.0, 0.0, kWhite4095, 0, 1), 0);
    ASSERT_EQ(noise.Width, 1024);
    ASSERT_EQ(noise.Height, 1024);
    EXPECT_EQ(noise.MaskX, 1023);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(noise.BasePattern.m_rows.m_pData[0].m_pData[x], c.tile[x]) << c.kind << " " << x;
      EXPECT_EQ(noise.Pattern.m_rows.m_pData[0].m_pData[x], c.pattern[x]) << c.kind << " " << x;
    }
  }
}

TEST(OrvZAddNoiseTest, GaussianSamplesStopAtTheClip) {
  OrvZAddNoise noise;
  ASSERT_EQ(noise.SetParam(3, 1.0, 0.0, kWhite4095, 77, 1), 0);
  int16_t lowest = 0;
  for (int y = 0; y < noise.BasePattern.m_lHeight; ++y)
    for (int x = 0; x < noise.BasePattern.m_lWidth; ++x)
      lowest = std::min(lowest, noise.BasePattern.m_rows.m_pData[y].m_pData[x]);
  EXPECT_EQ(lowest, -2421);
}

TEST(OrvZAddNoiseTest, ToneWeights) {
  OrvZAddNoise noise;
  const uint16_t white[3] = {50, 16, 40};
  ASSERT_EQ(noise.SetParam(0, 1.0, 0.0, white, 1, 1), 0);
  EXPECT_EQ(noise.WhiteG, 16);
  EXPECT_EQ(noise.WhiteMax, 50);
  const std::vector<uint16_t> expected = {19,  48,  108, 215, 377, 583, 797, 962, 1024,
                                          962, 797, 583, 377, 215, 108, 48,  19};
  ASSERT_EQ(noise.Weights.m_lCount, 17);
  EXPECT_EQ(std::vector<uint16_t>(noise.Weights.m_pData, noise.Weights.m_pData + 17), expected);

  const uint16_t noGreen[3] = {4095, 0, 4095};
  ASSERT_EQ(noise.SetParam(0, 1.0, 0.0, noGreen, 1, 1), 0);
  ASSERT_EQ(noise.Weights.m_lCount, 1);
  EXPECT_EQ(noise.Weights.m_pData[0], 0);  // no grain
}

TEST(OrvZAddNoiseTest, GrainSizeAndReduction) {
  struct Case {
    double size;
    int32_t reduction;
    int32_t width;
    int32_t mask;
  };
  for (const Case& c :
       {Case{1.0, 1, 1024, 1023}, Case{0.0, 1, 1024, 1023}, Case{0.0, 3, 341, 0}, Case{1.0, 2, 512, 511}}) {
    OrvZAddNoise noise;
    ASSERT_EQ(noise.SetParam(2, 0.5, c.size, kWhite4095, 5, c.reduction), 0) << c.size << " " << c.reduction;
    EXPECT_EQ(noise.Width, c.width);
    EXPECT_EQ(noise.Height, c.width);
    EXPECT_EQ(noise.MaskX, c.mask);
    EXPECT_EQ(noise.MaskY, c.mask);
  }
}

TEST(OrvZAddNoiseTest, GrainIsTheChainOfItsSteps) {
  // Size 1: noise on a 204 x 204 square, blurred and enlarged to 1024, so one noise sample spans
  // about five pattern values.
  OrvZAddNoise noise;
  ASSERT_EQ(noise.SetParam(1, 1.0, 1.0, kWhite4095, 9, 1), 0);
  OrvZAddNoise steps;
  steps.Level = 1.0;
  steps.WhiteMax = 4095;
  steps.WhiteG = 4095;
  steps.Seed = 9;
  OrvZNoisePattern square, expected;
  ASSERT_EQ(steps.MakeUpNoise(&square, 204, 204, false), 0);
  EXPECT_EQ(square.m_lWidth, 204);
  ASSERT_EQ(OrvZAddNoise::BlurPattern(&square, 204, 204, 0.7), 0);
  ASSERT_EQ(OrvZAddNoise::ResizePattern(&expected, 1024, 1024, &square, 204, 204), 0);
  EXPECT_EQ(RowsOf(noise.Pattern), RowsOf(expected));
  int steps5 = 0;
  for (int x = 0; x + 1 < 1024; ++x)
    steps5 += noise.Pattern.m_rows.m_pData[0].m_pData[x] != noise.Pattern.m_rows.m_pData[0].m_pData[x + 1] ? 1 : 0;
  EXPECT_GT(steps5, 900);  // interpolated, not blocky
}

TEST(OrvZAddNoiseTest, ParametersCountOnlyAfterASuccessfulBuild) {
  OrvZAddNoise noise;
  EXPECT_EQ(noise.SetParam(4, 1.0, 0.0, kWhite4095, 0, 1), -1);
  EXPECT_EQ(noise.Pattern.m_lHeight, 0);
  EXPECT_EQ(noise.SetParam(4, 1.0, 0.0, kWhite4095, 0, 1), -1);  // retried, fails again

  const uint16_t white[3] = {3000, 3001, 3002};
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_NE(noise.SetParam(0, 0.75, 0.0, white, 123, 1), 0);
  }
  EXPECT_EQ(noise.Pattern.m_lHeight, 0);
  // The same call builds now; success comes with a pattern.
  ASSERT_EQ(noise.SetParam(0, 0.75, 0.0, white, 123, 1), 0);
  EXPECT_EQ(noise.Pattern.m_lHeight, 1024);
  EXPECT_EQ(noise.Weights.m_lCount, 3002);
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(noise.SetParam(0, 0.75, 0.0, white, 123, 1), 0);  // nothing to do
    EXPECT_EQ(refuse.Attempts(), 0);
  }
}

}  // namespace
