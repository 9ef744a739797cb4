// Threads asking for L*a*b* objects at once get one object per key, built once, and convert
// through it without a lock.
#include "OrvBasicLibs/OrvZ/OrvZColorLAB.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(OrvZColorLABConcurrencyTest, ThreadsShareOneObjectPerKey) {
  orvtest::Watchdog watchdog(60, "L*a*b* objects");
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  constexpr int kThreads = 8;
  std::vector<OrvZColorLAB*> got(kThreads, nullptr);
  std::atomic<int> failures{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      OrvZObjContainer<OrvZColorLAB> handle;
      // Two keys: even threads and odd threads.
      if (OrvZColorLAB::MakeUp(handle, identity, t % 2 == 0 ? 4095 : 1023, -1, -1, 256, 256) != 0) {
        failures.fetch_add(1);
        return;
      }
      const OrvZColorLAB* lab = static_cast<OrvZColorLAB*>(handle.m_pContents.load());
      got[t] = const_cast<OrvZColorLAB*>(lab);
      std::vector<uint16_t> line(3 * 500);
      for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint16_t>((i * 13) % 1024);
      const std::vector<uint16_t> original = line;
      for (int round = 0; round < 10; ++round) {
        lab->RGBtoLAB(line.data(), line.data(), 500);
        lab->LABtoRGB(line.data(), line.data(), 500);
        for (size_t i = 0; i < line.size(); ++i) {
          if (std::abs(static_cast<int>(line[i]) - static_cast<int>(original[i])) > 12) failures.fetch_add(1);
        }
        line = original;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 2; t < kThreads; ++t) EXPECT_EQ(got[t], got[t % 2]) << t;
  EXPECT_NE(got[0], got[1]);
}

}  // namespace
