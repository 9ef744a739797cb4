#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

int32_t Occurrences(const OrvYPerformanceProfiler* profiler) {
  OrvZListPtrMT<OrvYPerformanceProfiler>& list = OrvYPerformanceProfiler::GetProfilerList();
  int32_t found = 0;
  for (int32_t i = 0; OrvYPerformanceProfiler* p = list.GetAt(i); ++i) found += p == profiler ? 1 : 0;
  return found;
}

}  // namespace

// Worker threads feed one profiler, as the stages of the engine do: no sample, tag or interval is
// lost, the extremes are exact, and the profiler is listed once although every thread may take
// the first sample.
TEST(OrvYPerformanceProfilerConcurrencyTest, ThreadsSamplingOneProfilerLoseNothing) {
  orvtest::Watchdog watchdog(120, "ThreadsSamplingOneProfilerLoseNothing");
  constexpr int kThreads = 8;
  constexpr int kSamples = 5000;
  OrvYPerformanceProfiler profiler("shared stage");
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      orvtest::WaitUntil([&] { return go.load(); });
      for (int i = 1; i <= kSamples; ++i) {
        // Values 1 .. kThreads * kSamples, each once; the thread's number is the tag.
        const int64_t value = static_cast<int64_t>(i - 1) * kThreads + t + 1;
        if (i % 2 == 0) {
          profiler.AddSampleWithTag(value * 1000000000LL, t + 1);
        } else {
          profiler.AddSample(value * 1000000000LL);
        }
        profiler.Lap(static_cast<int64_t>(i));  // every call after the first adds an interval
      }
    });
  }
  orvtest::WaitUntil([&] { return ready.load() == kThreads; });
  go = true;
  for (std::thread& thread : threads) thread.join();

  constexpr int64_t n = static_cast<int64_t>(kThreads) * kSamples;
  EXPECT_EQ(profiler.m_lCount, n);
  EXPECT_EQ(profiler.m_llTotal, n * (n + 1) / 2 * 1000000000LL);
  EXPECT_EQ(profiler.m_llMinimum, 1000000000LL);
  EXPECT_EQ(profiler.m_llMaximum, n * 1000000000LL);
  // The largest value, kThreads * kSamples, came from the last thread's last (even) sample.
  EXPECT_EQ(profiler.m_lTagOfMaximum, kThreads);
  int64_t tags = 0;
  for (int t = 0; t < kThreads; ++t) tags += static_cast<int64_t>(t + 1) * (kSamples / 2);
  EXPECT_EQ(profiler.m_llTagTotal, tags);
  EXPECT_EQ(profiler.m_lIntervalCount, n - 1);
  EXPECT_EQ(Occurrences(&profiler), 1);
}

// Profilers come and go on several threads while others sample: the list never keeps an entry of a
// destroyed profiler, and ends with just the long-lived one.
TEST(OrvYPerformanceProfilerConcurrencyTest, ProfilersDestroyedWhileOthersSampleLeaveTheListWhole) {
  orvtest::Watchdog watchdog(120, "ProfilersDestroyedWhileOthersSampleLeaveTheListWhole");
  constexpr int kThreads = 6;
  constexpr int kRounds = 2000;
  OrvYPerformanceProfiler steady("steady");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&steady] {
      for (int round = 0; round < kRounds; ++round) {
        auto shortLived = std::make_unique<OrvYPerformanceProfiler>("short-lived");
        shortLived->AddSample(round);
        steady.AddSample(1);
        shortLived->AddSampleWithTag(round + 1, 2);
        // The list is walked while others add and remove their profilers. The entry found is not
        // touched (nor cast to the profiler type, which reads the object): another thread may
        // destroy it as soon as the list lock is released.
        OrvZListMT& list = OrvYPerformanceProfiler::GetProfilerList();
        list.GetAt(list.GetCount() / 2);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(steady.m_lCount, kThreads * kRounds);
  EXPECT_EQ(OrvYPerformanceProfiler::GetProfilerList().GetCount(), 1);
  EXPECT_EQ(Occurrences(&steady), 1);
}
