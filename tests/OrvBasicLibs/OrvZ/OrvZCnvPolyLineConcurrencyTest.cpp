#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"
#include "OrvBasicLibs/OrvZ/OrvZMath.h"
#include "tests/OrvBasicLibs/OrvZ/CurveCacheScope.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// Starts `kThreads` threads together on `work(index)` and joins them.
template <class Work>
void RunTogether(Work work) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      orvtest::WaitUntil([&] { return go.load(); });
      work(i);
    });
  }
  orvtest::WaitUntil([&] { return ready.load() == kThreads; });
  go.store(true);
  for (std::thread& t : threads) t.join();
}

// Eight threads that ask for one recipe at once: one element is entered and filled (never seen
// empty), and every thread ends with the recipe's curve and content key, whether it built it,
// copied it or computed its own while the element was being filled.
TEST(OrvZCnvPolyLineConcurrencyTest, EightThreadsAskingForOneRecipeShareOneCachedCurve) {
  orvtest::Watchdog watchdog(120, "EightThreadsAskingForOneRecipeShareOneCachedCurve");
  orvtest::CurveCacheScope scope;
  for (int round = 0; round < 10; ++round) {
    const double exponent = 1.0 / (2.0 + round / 10.0);
    std::vector<OrvZCnvPolyLine> results(kThreads);
    std::vector<int16_t> statuses(kThreads, -1);
    RunTogether([&](int i) { statuses[i] = results[i].MakeUpGammaCurve(0, exponent, 4.5, 1.0); });
    OrvZCnvPolyLine reference;
    ASSERT_EQ(reference.MakeUpGammaCurve(0, exponent, 4.5, 1.0), 0);
    EXPECT_EQ(CurveCache().GetCount(), round + 1);
    OrvZObjContainer<OrvZCnvPolyLine> cached;
    ASSERT_EQ(CurveCache().SearchKey(reference.ContentKey, &cached, false, nullptr), 0);
    const OrvZCnvPolyLine* inCache = static_cast<OrvZCnvPolyLine*>(cached.m_pContents.load());
    ASSERT_NE(inCache, nullptr);
    EXPECT_GT(inCache->PointCount, 2);
    EXPECT_TRUE(inCache->IsEqual(reference));
    // A thread that computed its own curve may have met the power tables busy and taken exact
    // powers, so its points differ from the cached ones by the tables' interpolation error.
    for (int i = 0; i < kThreads; ++i) {
      EXPECT_EQ(statuses[i], 0);
      EXPECT_TRUE(results[i].ContentKey == reference.ContentKey) << "thread " << i;
      for (double x = 0.0; x <= 1.0; x += 0.01) {
        EXPECT_NEAR(results[i].GetLinear(x, false), reference.GetLinear(x, false), 1e-4) << "thread " << i;
      }
    }
  }
}

// Many threads evaluate one curve: the shared segment hint never changes a result.
TEST(OrvZCnvPolyLineConcurrencyTest, SharedCurveEvaluatesTheSameOnEveryThread) {
  orvtest::Watchdog watchdog(60, "SharedCurveEvaluatesTheSameOnEveryThread");
  std::vector<_ORVZVECTOR2> points(300);
  for (int32_t i = 0; i < 300; ++i) points[i] = {i / 299.0, std::sqrt(i / 299.0)};
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetPoints(points.data(), 300, false), 0);
  constexpr int kValues = 20000;
  std::vector<double> xs(kValues);
  std::vector<double> expected(kValues);
  uint32_t seed = 12345;
  for (int k = 0; k < kValues; ++k) {
    seed = seed * 1103515245u + 12345u;
    xs[k] = (seed >> 8) / 16777216.0 * 1.2 - 0.1;
    expected[k] = OrvZCnvPolyLine(curve).GetLinear(xs[k], false);
  }
  std::atomic<int> mismatches{0};
  RunTogether([&](int i) {
    for (int k = 0; k < kValues; ++k) {
      const int j = (k * (i + 1)) % kValues;
      if (curve.GetLinear(xs[j], false) != expected[j]) mismatches.fetch_add(1);
    }
  });
  EXPECT_EQ(mismatches.load(), 0);
}

// The power tables are shared; a thread that finds them busy computes exactly instead of waiting.
TEST(OrvZCnvPolyLineConcurrencyTest, FastPowFromManyThreads) {
  orvtest::Watchdog watchdog(60, "FastPowFromManyThreads");
  std::atomic<int> far{0};
  RunTogether([&](int i) {
    const double exponent = 1.5 + (i % 3) * 0.3;
    for (int k = 0; k <= 20000; ++k) {
      const double base = k / 20000.0;
      if (std::fabs(OrvZMath::FastPow(base, exponent) - std::pow(base, exponent)) > 1e-4) far.fetch_add(1);
    }
  });
  EXPECT_EQ(far.load(), 0);
}

}  // namespace
