// Threads convert colour temperatures and read the cached matrices at once; the first calls race
// to build the matrices and the adaptation.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(OrvZColorCIEConcurrencyTest, ThreadsConvertTemperaturesAndReadMatrices) {
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  std::atomic<int> failures{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      double matrix[9];
      OrvZColorCIE::GetMatrixWorkingToSRGB(matrix);
      if (std::fabs(matrix[0] + matrix[3] + matrix[6] - 1.0) > 1e-12) ++failures;
      const double in[3] = {0.5, 0.5, 0.5};
      double adapted[3];
      if (OrvZColorCIE::AdaptD65ToD50(adapted, in) != 0) ++failures;
      for (int i = 0; i < 300; ++i) {
        const double kelvin = 2000 + 70.0 * i + t;
        double xy[2];
        double k = 0;
        double tint = 0;
        if (OrvZColorCIE::TemperatureToXY(xy, kelvin, 0.003) != 0 ||
            OrvZColorCIE::XYToTemperature(&k, xy, &tint) != 0 || std::fabs(k - kelvin) > kelvin * 1e-6 ||
            std::fabs(tint - 0.003) > 1e-9) {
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
