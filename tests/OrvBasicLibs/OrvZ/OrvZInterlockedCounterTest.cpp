#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZMemRetry.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

TEST(OrvZInterlockedCounterTest, AddAndSubKeepPeaksAndTotals) {
  OrvZInterlockedCounter counter;
  counter.Add(100).Add(50).Sub(100);
  const OrvZInterlockedCounter::Figures f = counter.Get();
  EXPECT_EQ(f.currentSize, 50);
  EXPECT_EQ(f.peakSize, 150);
  EXPECT_EQ(f.currentCount, 1);
  EXPECT_EQ(f.peakCount, 2);
  EXPECT_EQ(f.countTotal, 3);  // 1 + 2
  EXPECT_EQ(f.addCount, 2);
}

TEST(OrvZInterlockedCounterTest, SubWithoutAddGoesNegative) {
  OrvZInterlockedCounter counter;
  counter.Sub(10);
  const OrvZInterlockedCounter::Figures f = counter.Get();
  EXPECT_EQ(f.currentSize, -10);
  EXPECT_EQ(f.currentCount, -1);
  EXPECT_EQ(f.peakSize, 0);
  EXPECT_EQ(f.addCount, 0);
}

TEST(OrvZInterlockedCounterTest, ProcessWideCountersAreDistinct) {
  EXPECT_NE(&OrvZBufferMemCounter(), &OrvZObjContentsMemCounter());
  EXPECT_EQ(&OrvZBufferMemCounter(), &OrvZBufferMemCounter());
}

namespace {
std::vector<std::tuple<uint32_t, uint32_t, bool>> g_calls;
void Record(uint32_t retries, uint32_t bytes, bool failed) { g_calls.emplace_back(retries, bytes, failed); }
}  // namespace

TEST(OrvZMemRetryTest, NotifyReachesOnlyAnInstalledCallback) {
  g_calls.clear();
  OrvZMemRetryNotify(0, 64, true);  // nothing installed: silent
  OrvZMemRetryCallback = &Record;
  OrvZMemRetryNotify(2, 4096, false);
  OrvZMemRetryCallback = nullptr;
  OrvZMemRetryNotify(1, 8, true);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], std::make_tuple(2u, 4096u, false));
}
