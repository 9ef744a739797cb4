#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"

#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kBlock = 65536;

}  // namespace

// File storages on several threads merge into one shared analyser while others plan from it: no
// merge may be lost and every plan sees a whole set of records.
TEST(OrvZFileReadAnalizerConcurrencyTest, MergesIntoASharedAnalyserAreSerialised) {
  orvtest::Watchdog watchdog(60, "analyser merges");
  OrvZFileReadAnalizer shared;
  constexpr int kThreads = 4;
  constexpr int kMerges = 200;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&shared, &running, t] {
      for (int m = 0; m < kMerges; ++m) {
        // Each file of this thread is a little longer, so the shared block array keeps growing.
        OrvZFileReadAnalizer perFile;
        perFile.StartRecording((8 + t + m % 5) * kBlock);
        perFile.RecordRead(0, 100);
        perFile.RecordRead(kBlock, 100);
        perFile.RecordRead((7 + t + m % 5) * kBlock, 10);
        EXPECT_EQ(shared.Merge(&perFile), 0);
      }
      running.fetch_sub(1);
    });
  }
  std::thread planner([&shared, &running] {
    OrvZStringEx2 text;
    while (running.load() > 0) {
      int64_t start = 0, length = 0, nextStart = 0, nextLength = 0;
      shared.PlanRead(kBlock + 5, 10, &start, &length, &nextStart, &nextLength, 4096, 1 << 20);
      EXPECT_LE(start, kBlock + 5);
      shared.MakeReport(&text);
    }
  });
  for (std::thread& thread : threads) thread.join();
  planner.join();

  const OrvZFileReadAnalizer::_BLOCK* first = shared.GetBlock(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Next[0][0], 1);
  EXPECT_EQ(first->Next[0][1], kThreads * kMerges);
  EXPECT_EQ(first->Max, 100);
  EXPECT_EQ(shared.GetBlockCount(), 8 + (kThreads - 1) + 4);
}
