// Many threads converting through colour profiles: one build per distinct setting, shared through
// the table cache, and lines converted concurrently through one profile without a lock.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfileCacheElement.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Counts the cancel queries, which a build asks every 2048 entries and a copy from the cache never.
class CountingProgress : public OrvZProgress {
 public:
  bool IsCancel() override {
    m_queries.fetch_add(1);
    return false;
  }
  std::atomic<int> m_queries{0};
};

void Configure(OrvZColorProfile& profile) {
  ASSERT_EQ(profile.SetToneResponse(2.2, 4095, nullptr, 100, 1, 1, 1), 0);
  const double m[3][3] = {{0.9, 0.05, 0.05}, {0.05, 0.9, 0.05}, {0.05, 0.05, 0.9}};
  ASSERT_EQ(profile.SetConvMatrix(m), 0);
}

std::vector<uint16_t> TestLine() {
  std::vector<uint16_t> line(3 * 1000);
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint16_t>((i * 37) % 4500);
  return line;
}

TEST(OrvZColorProfileConcurrencyTest, EightProfilesWithOneKeyBuildOnce) {
  orvtest::Watchdog watchdog(60, "eight profiles with one key");
  while (ColorProfileCache().DelBottom(false) == 0) {
  }
  std::vector<uint16_t> expected = TestLine();
  {
    OrvZColorProfile alone;  // built without the cache, for the expected results
    Configure(alone);
    ASSERT_EQ(alone.BuildTables(nullptr, true, OrvZCacheManKey()), 0);
    ASSERT_EQ(alone.Convert(expected.data(), 1000), 0);
  }

  constexpr int kThreads = 8;
  std::vector<OrvZColorProfile> profiles(kThreads);
  for (OrvZColorProfile& p : profiles) Configure(p);
  CountingProgress progress;
  std::atomic<int> ready{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      if (profiles[t].MakeUpConvertCacheInternal(&progress, true) != 0) failures.fetch_add(1);
      std::vector<uint16_t> line = TestLine();
      if (profiles[t].Convert(line.data(), 1000) != 0 || line != expected) failures.fetch_add(1);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(progress.m_queries.load(), 2);  // one build of 4096 entries
  EXPECT_EQ(ColorProfileCache().GetCount(), 1);
}

TEST(OrvZColorProfileConcurrencyTest, ThreadsConvertThroughOneSharedProfile) {
  orvtest::Watchdog watchdog(60, "one shared profile");
  OrvZColorProfile shared;
  Configure(shared);  // configured before it is shared; the first conversion builds the tables
  std::vector<uint16_t> expected = TestLine();
  {
    OrvZColorProfile alone;
    Configure(alone);
    ASSERT_EQ(alone.Convert(expected.data(), 1000), 0);
  }
  constexpr int kThreads = 6;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        std::vector<uint16_t> line = TestLine();
        if (shared.Convert(line.data(), 1000) != 0 || line != expected) failures.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
