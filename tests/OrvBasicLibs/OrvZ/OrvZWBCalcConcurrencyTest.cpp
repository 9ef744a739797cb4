// Eight threads convert through one calculator at once, the first conversions racing to build
// its matrices.
#include "OrvBasicLibs/OrvZ/OrvZWBCalc.h"

#include "tests/OrvBasicLibs/OrvZ/WBCalcTestSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(OrvZWBCalcConcurrencyTest, ThreadsConvertThroughOneCalculator) {
  OrvZWBCalc calc;
  ASSERT_EQ(wbcalc_test::SetUpPlain(calc), 0);
  std::atomic<int> failures{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 200; ++i) {
        const double red = 1.5 + 0.001 * (i + t);
        const double blue = 1.2 + 0.001 * i;
        double xy[2];
        double r = 0;
        double b = 0;
        if (calc.GainToXY(xy, red, blue) != 0 || calc.XYToGain(&r, &b, xy, false) != 0) {
          ++failures;
          continue;
        }
        if (std::abs(r - red) > 1e-12 || std::abs(b - blue) > 1e-12) ++failures;
        double kelvin = 0;
        double tint = 0;
        if (calc.GainToTemperature(&kelvin, red, blue, &tint) != 0 ||
            calc.TemperatureToGain(&r, &b, kelvin, tint) != 0 || std::abs(r - red) > 1e-9) {
          ++failures;
        }
      }
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
