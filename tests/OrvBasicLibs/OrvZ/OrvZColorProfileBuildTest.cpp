// Building the conversion tables of a colour profile and sharing them through the table cache.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfileCacheElement.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// Counts the cancel queries of a build: one for every 2048 entries, so a build of 256 direct
// entries asks once and a copy from the cache asks never. Can cancel at the first query.
class CountingProgress : public OrvZProgress {
 public:
  explicit CountingProgress(bool cancel = false) : m_cancel(cancel) {}
  bool IsCancel() override {
    m_queries.fetch_add(1);
    return m_cancel;
  }
  int Queries() const { return m_queries.load(); }

 private:
  bool m_cancel;
  std::atomic<int> m_queries{0};
};

OrvZColorProfile WithMaxValue(double maxValue, int32_t oversampling = 1) {
  OrvZColorProfile profile;
  EXPECT_EQ(profile.SetToneResponse(1.0, maxValue, nullptr, 100, 1, 1, 1), 0);
  profile.m_lOversampling = oversampling;
  return profile;
}

OrvZCacheManKey LookupKey(OrvZColorProfile& profile) {
  OrvZCacheManKey key;
  profile.GetCacheManKey(key, true);
  return key;
}

bool Cached(const OrvZCacheManKey& key) { return ColorProfileCache().SearchKey(key, nullptr, false, nullptr) == 0; }

// The element under a key (shared), or null.
OrvZColorProfileCacheElement* Element(const OrvZCacheManKey& key, OrvZObjContainer<OrvZColorProfileCacheElement>& c) {
  if (ColorProfileCache().SearchKey(key, &c, false, nullptr) != 0) return nullptr;
  return static_cast<OrvZColorProfileCacheElement*>(c.m_pContents.load());
}

// The table cache is process-wide: every test starts with it empty.
class OrvZColorProfileBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    while (ColorProfileCache().DelBottom(false) == 0) {
    }
  }
};

TEST_F(OrvZColorProfileBuildTest, TableSizesAndStepsFollowTheFullScale) {
  struct Case {
    double maxValue;
    int32_t oversampling;
    int32_t length;  // direct entries
    int32_t oversampledLength;
    int32_t step;
    int32_t subSteps;
  };
  const Case cases[] = {
      {255, 1, 256, 0, 1, 1},        {255, 16, 256, 4112, 16, 1},        {4095, 1, 4096, 0, 1, 1},
      {4095, 16, 4096, 65552, 4, 4}, {1024.5, 1, 1026, 0, 1, 1},         {1024.5, 16, 1026, 16432, 8, 2},
      {65535, 1, 65536, 0, 1, 1},    {65535, 16, 65536, 1048592, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxValue << " x" << c.oversampling);
    OrvZColorProfile profile = WithMaxValue(c.maxValue, c.oversampling);
    ASSERT_EQ(profile.MakeUpConvertCacheInternal(nullptr, true), 0);
    EXPECT_TRUE(profile.m_bTablesValid);
    EXPECT_EQ(profile.m_DecodeTable.m_lCount, c.length);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(profile.m_Nonlinear1Table[k].m_lCount, c.length);
      EXPECT_EQ(profile.m_Nonlinear2Table[k].m_lCount, c.length);
      EXPECT_EQ(profile.m_EncodeTable[k].m_lCount, c.length);
      EXPECT_EQ(profile.m_OversampledEncodeTable[k].m_lCount, c.oversampledLength);
    }
    EXPECT_EQ(profile.m_lTableStep, c.step);
    EXPECT_EQ(profile.m_lTableSubSteps, c.subSteps);
    // The identity profile decodes and encodes each code value to itself; the last entry is the
    // full scale rounded (1024.5 gives 1025).
    const int32_t last = c.length - 1;
    EXPECT_EQ(profile.m_DecodeTable.m_pData[last], last);
    EXPECT_EQ(profile.m_EncodeTable[2].m_pData[last], last);
    EXPECT_EQ(profile.m_DecodeTable.m_pData[last / 2], last / 2);
    if (c.oversampling == 16) {
      // No output stage: the oversampled tables hold code values, the last one the table end.
      EXPECT_EQ(profile.m_OversampledEncodeTable[1].m_pData[c.oversampledLength - 1], last);
      EXPECT_EQ(profile.m_OutputTable.m_lCount, 0);
    }
  }
}

TEST_F(OrvZColorProfileBuildTest, UnsupportedOversamplingFailsButStillGivesAKey) {
  OrvZColorProfile profile = WithMaxValue(255, 4);
  EXPECT_EQ(profile.MakeUpConvertCacheInternal(nullptr, true), -1);
  EXPECT_FALSE(profile.m_bTablesValid);
  OrvZCacheManKey key;
  EXPECT_EQ(profile.GetCacheManKey(key, false), -1);
  EXPECT_NE(key.GetValue(), 0u);
  OrvZColorProfile supported = WithMaxValue(255, 1);
  OrvZCacheManKey same;
  ASSERT_EQ(supported.GetCacheManKey(same, false), 0);
  EXPECT_EQ(key, same);  // the oversampling enters only the options
  OrvZCacheManKey withOptions;
  supported.GetCacheManKey(withOptions, true);
  EXPECT_NE(withOptions, same);

  // A conversion leaves the pixels as they are and tells so.
  uint16_t line[6] = {10, 20, 30, 300, 400, 500};
  const std::vector<uint16_t> before(line, line + 6);
  EXPECT_EQ(profile.ConvertSwitched(line, 2, true, true), -1);
  EXPECT_EQ(std::vector<uint16_t>(line, line + 6), before);
}

TEST_F(OrvZColorProfileBuildTest, DitherOffsetsAndOutputTableForAReducedOutput) {
  OrvZColorProfile profile = WithMaxValue(65535, 16);
  profile.m_lOutputMax = 255;
  profile.m_bDither = true;
  ASSERT_EQ(profile.MakeUpConvertCacheInternal(nullptr, true), 0);
  // The ordered-dither matrix times 65535 / (16 * 255) = 16.0625, rounded.
  const int32_t expected[4][4] = {{0, 129, 32, 161}, {193, 64, 225, 96}, {48, 177, 16, 145}, {241, 112, 209, 80}};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(profile.m_lDitherOffsets[c][r][k], expected[r][k]) << c << r << k;
    }
  }
  // Encode tables stay in the profile's range; the output table reaches the largest entry plus the
  // largest offset, 65535 + 241, and maps it onto 0..255.
  EXPECT_EQ(profile.m_OversampledEncodeTable[0].m_pData[1048591], 65535);
  ASSERT_EQ(profile.m_OutputTable.m_lCount, 65535 + 241 + 1);
  EXPECT_EQ(profile.m_OutputTable.m_pData[65776], 255);
  EXPECT_EQ(profile.m_OutputTable.m_pData[65535], 255);
  EXPECT_EQ(profile.m_OutputTable.m_pData[256], 0);
  EXPECT_EQ(profile.m_OutputTable.m_pData[257], 1);  // 257 * 255 / 65535 is exactly 1

  // Output at or above the profile's range: no output stage, the encode tables scaled instead.
  OrvZColorProfile wide = WithMaxValue(255, 16);
  wide.m_lOutputMax = 1023;
  wide.m_bDither = true;
  ASSERT_EQ(wide.MakeUpConvertCacheInternal(nullptr, true), 0);
  EXPECT_EQ(wide.m_OutputTable.m_lCount, 0);
  EXPECT_EQ(wide.m_OversampledEncodeTable[0].m_pData[4111], 1023);
}

TEST_F(OrvZColorProfileBuildTest, FixedMatrixRowsSumToTheRoundedColumnSums) {
  // Columns summing to 1 with coefficients that each round down: the middle one takes up the rest.
  const double m[3][3] = {{0.3333, 0.6, 0.1}, {0.3333, 0.3, 0.2}, {0.3334, 0.1, 0.7}};
  int32_t f[9];
  OrvZColorProfile::MakeFixedMatrix(f, m);
  EXPECT_EQ(f[0], 341);
  EXPECT_EQ(f[1], 342);
  EXPECT_EQ(f[2], 341);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f[3 * i] + f[3 * i + 1] + f[3 * i + 2], 1024) << i;
  // Many such matrices: grey stays exactly grey.
  for (int n = 1; n < 200; ++n) {
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
      const double a = (n * (i + 3) % 97) / 97.0 * 0.8;
      const double b = (n * (i + 7) % 89) / 89.0 * (1.0 - a);
      r[0][i] = a;
      r[2][i] = b;
      r[1][i] = 1.0 - a - b;
    }
    OrvZColorProfile::MakeFixedMatrix(f, r);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(f[3 * i] + f[3 * i + 1] + f[3 * i + 2], 1024) << n << " " << i;
  }
}

TEST_F(OrvZColorProfileBuildTest, ASecondCallOnAnUnchangedProfileTouchesNothing) {
  OrvZColorProfile first = WithMaxValue(400);
  OrvZColorProfile second = WithMaxValue(401);
  ASSERT_EQ(first.MakeUpConvertCacheInternal(nullptr, true), 0);
  ASSERT_EQ(second.MakeUpConvertCacheInternal(nullptr, true), 0);
  const uint16_t* table = first.m_DecodeTable.m_pData;
  CountingProgress progress;
  EXPECT_EQ(first.MakeUpConvertCacheInternal(&progress, true), 0);
  EXPECT_EQ(progress.Queries(), 0);
  EXPECT_EQ(first.m_DecodeTable.m_pData, table);
  // Its element was not moved to the front.
  OrvZCacheManKey top;
  ASSERT_EQ(ColorProfileCache().GetAt(nullptr, 0, &top, nullptr), 0);
  EXPECT_EQ(top, LookupKey(second));
}

TEST_F(OrvZColorProfileBuildTest, ProfilesWithEqualSettingsShareOneBuild) {
  OrvZColorProfile first = WithMaxValue(4095, 16);
  CountingProgress built;
  ASSERT_EQ(first.MakeUpConvertCacheInternal(&built, true), 0);
  EXPECT_EQ(built.Queries(), 2 + 33);  // 4096 direct and 65552 oversampled entries
  OrvZColorProfile second = WithMaxValue(4095, 16);
  second.m_WorkPixels.Alloc(100, true);  // work lines do not shape the tables
  CountingProgress copied;
  ASSERT_EQ(second.MakeUpConvertCacheInternal(&copied, true), 0);
  EXPECT_EQ(copied.Queries(), 0);
  EXPECT_EQ(ColorProfileCache().GetCount(), 1);
  EXPECT_EQ(second.m_lTableStep, 4);
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(second.m_EncodeTable[c].m_lCount, first.m_EncodeTable[c].m_lCount);
    EXPECT_EQ(second.m_OversampledEncodeTable[c].m_pData[40000], first.m_OversampledEncodeTable[c].m_pData[40000]);
  }
  EXPECT_NE(second.m_DecodeTable.m_pData, first.m_DecodeTable.m_pData);  // copies, not shared

  OrvZColorProfile dithered = WithMaxValue(4095, 16);
  dithered.m_bDither = true;
  CountingProgress own;
  ASSERT_EQ(dithered.MakeUpConvertCacheInternal(&own, true), 0);
  EXPECT_GT(own.Queries(), 0);
  EXPECT_EQ(ColorProfileCache().GetCount(), 2);
  EXPECT_NE(LookupKey(dithered), LookupKey(first));
}

TEST_F(OrvZColorProfileBuildTest, TheSeventeenthProfileEvictsTheLeastRecentlyUsed) {
  std::vector<OrvZCacheManKey> keys;
  for (int n = 0; n < 17; ++n) {
    OrvZColorProfile profile = WithMaxValue(300 + n);
    ASSERT_EQ(profile.MakeUpConvertCacheInternal(nullptr, true), 0);
    keys.push_back(LookupKey(profile));
  }
  EXPECT_EQ(ColorProfileCache().GetCount(), ORVZ_COLOR_PROFILE_CACHE_SIZE);
  EXPECT_FALSE(Cached(keys[0]));
  for (int n = 1; n < 17; ++n) EXPECT_TRUE(Cached(keys[n])) << n;
}

TEST_F(OrvZColorProfileBuildTest, AZeroKeyNeverTouchesTheCache) {
  OrvZColorProfile profile = WithMaxValue(255);
  const OrvZCacheManKey none;
  for (int round = 0; round < 2; ++round) {
    CountingProgress progress;
    ASSERT_EQ(profile.BuildTables(&progress, true, none), 0);
    EXPECT_EQ(progress.Queries(), 1);  // built every time
    EXPECT_TRUE(profile.m_bTablesValid);
    EXPECT_EQ(profile.m_DecodeTable.m_pData[200], 200);
    profile.ClearConvertCache();
  }
  EXPECT_EQ(ColorProfileCache().GetCount(), 0);
}

TEST_F(OrvZColorProfileBuildTest, ACancelledBuildLeavesItsElementForTheNextProfile) {
  OrvZColorProfile cancelled = WithMaxValue(255);
  CountingProgress cancel(true);
  EXPECT_EQ(cancelled.MakeUpConvertCacheInternal(&cancel, true), 1);
  EXPECT_FALSE(cancelled.m_bTablesValid);
  OrvZColorProfile next = WithMaxValue(255);
  const OrvZCacheManKey key = [&] {
    OrvZCacheManKey k = cancelled.m_CacheKey;  // written before the build began
    k.AddBool(true);
    k.Add(1);
    k.Add(static_cast<uint32_t>(-1));
    k.AddBool(false);
    return k;
  }();
  {
    OrvZObjContainer<OrvZColorProfileCacheElement> held;
    OrvZColorProfileCacheElement* element = Element(key, held);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->m_bDirectTablesDone);
  }
  CountingProgress progress;
  ASSERT_EQ(next.MakeUpConvertCacheInternal(&progress, true), 0);
  EXPECT_EQ(progress.Queries(), 1);
  EXPECT_EQ(LookupKey(next), key);
  OrvZObjContainer<OrvZColorProfileCacheElement> held;
  OrvZColorProfileCacheElement* element = Element(key, held);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->m_bDirectTablesDone);
  EXPECT_EQ(element->m_EncodeTable[1].m_lCount, 256);
  EXPECT_EQ(ColorProfileCache().GetCount(), 1);
}

TEST_F(OrvZColorProfileBuildTest, OutOfMemoryLeavesTablesInvalidAndPixelsUnchanged) {
  OrvZColorProfile profile = WithMaxValue(1000);
  const double m[3][3] = {{0.5, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  profile.SetConvMatrix(m);
  uint16_t line[3] = {100, 200, 300};
  {
    orvtest::FailingAllocator failing(-1);
    EXPECT_EQ(profile.MakeUpConvertCacheInternal(nullptr, true), -1);
    EXPECT_FALSE(profile.m_bTablesValid);
    EXPECT_EQ(profile.m_DecodeTable.m_lCount, 0);
    EXPECT_EQ(profile.Convert(line, 1), -1);
  }
  EXPECT_EQ(line[0], 100);
  EXPECT_EQ(line[2], 300);
  EXPECT_EQ(profile.Convert(line, 1), 0);  // memory back: built on the next conversion
  EXPECT_EQ(line[0], 50);
}

TEST_F(OrvZColorProfileBuildTest, AverageCurveWithoutOversamplingWarnsAndStillBuilds) {
  OrvZColorProfile profile = WithMaxValue(255);
  OrvZCnvPolyLine curve;
  const _ORVZVECTOR2 points[] = {{0, 0}, {0.5, 0.25}, {1, 1}};
  ASSERT_EQ(curve.SetPoints(points, 3, false), 0);
  profile.SetAvgToneCurve(&curve);
  ASSERT_EQ(profile.MakeUpConvertCacheInternal(nullptr, false), 0);
  // The inverse curve is taken out of the encode table: the middle code value goes up.
  EXPECT_EQ(profile.m_EncodeTable[0].m_pData[64], 128);
  EXPECT_EQ(profile.m_OutputTable.m_lCount, 0);
}

}  // namespace
