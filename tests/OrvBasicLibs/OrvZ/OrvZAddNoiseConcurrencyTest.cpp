// Eight stages set up their grain at once, Gaussian and uniform tiles of the same seed racing
// through the noise lock and the pattern cache: every stage must get the tile that its seed and
// kind give on one thread alone.
#include "OrvBasicLibs/OrvZ/OrvZAddNoise.h"

#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(OrvZAddNoiseConcurrencyTest, TilesDoNotDependOnTheThreadThatBuildsThem) {
  orvtest::Watchdog watchdog(120, "grain threads");
  const uint16_t white[3] = {4095, 4095, 4095};
  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<OrvZAddNoise>> stages;
  for (int t = 0; t < kThreads; ++t) stages.push_back(std::make_unique<OrvZAddNoise>());
  std::vector<int16_t> statuses(kThreads, -7);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // Even threads: Gaussian noise (kind 3), odd threads: uniform noise (kind 0); levels differ,
      // so every stage scales its own copy of the shared tile.
      statuses[t] = stages[t]->SetParam(t % 2 == 0 ? 3 : 0, 1.0 + 0.25 * (t / 2), 0.0, white, 0, 1);
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  const std::vector<int16_t> gaussian = {-1796, 4250, -1898, -962};
  const std::vector<int16_t> uniform = {-573, -1002, 1988, -742};
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(statuses[t], 0) << t;
    const OrvZNoisePattern& tile = stages[t]->BasePattern;
    ASSERT_EQ(tile.m_lWidth, 1024);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(tile.m_rows.m_pData[0].m_pData[x], (t % 2 == 0 ? gaussian : uniform)[x]) << t;
    // The whole tile equals that of the other stage of its kind.
    const OrvZNoisePattern& other = stages[t % 2]->BasePattern;
    bool same = true;
    for (int y = 0; y < 1024 && same; ++y)
      for (int x = 0; x < 1024 && same; ++x)
        same = tile.m_rows.m_pData[y].m_pData[x] == other.m_rows.m_pData[y].m_pData[x];
    EXPECT_TRUE(same) << t;
  }
}

}  // namespace
