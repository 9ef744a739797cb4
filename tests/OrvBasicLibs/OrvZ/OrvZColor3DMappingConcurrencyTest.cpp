// Eight threads apply one map on the linear smoothed path at once: the first applications race to
// build the process-wide weight table and the map's black offset; every thread must get what one
// thread alone gets.
#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"

#include "tests/OrvBasicLibs/OrvZ/Color3DMapTestWriter.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(OrvZColor3DMappingConcurrencyTest, ThreadsApplyOneMapOnTheSharedSmoothedPath) {
  orvtest::Watchdog watchdog(60, "3D map threads");
  const bool oldSwitch = OrvZColor3DMappingHighQuality;
  OrvZColor3DMappingHighQuality = true;
  const int n = 17;
  const std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(n);
  std::mt19937 random(31);
  std::uniform_int_distribution<int> value(0, 4095);
  std::vector<_ORVZPIXEL48> colours(4096);
  for (auto& p : colours) {
    p = {static_cast<uint16_t>(value(random)), static_cast<uint16_t>(value(random)),
         static_cast<uint16_t>(value(random))};
  }

  auto makeMap = [&] {
    auto map = std::make_unique<OrvZColor3DMapping>(4095, n, 1.0, 256, OrvZMatrix3());
    std::copy(grid.begin(), grid.end(), map->GetLut()->GridPoints.m_pData);
    return map;
  };
  std::vector<_ORVZPIXEL48> expected(colours.size());
  ASSERT_EQ(makeMap()->Apply(colours.data(), expected.data(), static_cast<int32_t>(colours.size()), false), 0);

  // Two maps sharing a grid, so that black offsets are computed while other threads map pixels.
  std::unique_ptr<OrvZColor3DMapping> first = makeMap();
  OrvZColor3DMapping second(*first);
  std::atomic<int> failures{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      OrvZColor3DMapping& map = t % 2 == 0 ? *first : second;
      std::vector<_ORVZPIXEL48> out(colours.size());
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < 4; ++round) {
        const int32_t start = (t * 512 + round * 256) % 4096;
        const int32_t count = 1024;
        if (map.Apply(colours.data() + start, out.data(), std::min(count, 4096 - start), false) != 0) ++failures;
        for (int32_t i = 0; i < std::min(count, 4096 - start); ++i) {
          const _ORVZPIXEL48& want = expected[start + i];
          if (out[i].b != want.b || out[i].g != want.g || out[i].r != want.r) ++failures;
        }
      }
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  OrvZColor3DMappingHighQuality = oldSwitch;
}

}  // namespace
