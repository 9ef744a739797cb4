// Lines per second of the sensor noise scan over a 6000-sample Bayer line of a flat grey with
// sensor-like noise (most neighbourhoods pass the flatness test, so the accumulators are busy).
#include "OrvBasicLibs/OrvZ/OrvZNoiseScan.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 6000;

void BM_ScanLineBayer(benchmark::State& state) {
  const uint16_t white[3] = {16383, 16383, 16383};
  OrvZNoiseScan scan;
  if (OrvZNoiseScan::Setup(&scan, kWidth, 2, white, 512, 512, 512, 512, 0, nullptr, 0) != 0) {
    state.SkipWithError("Setup failed");
    return;
  }
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 8.0);
  std::vector<std::vector<uint16_t>> lines(16, std::vector<uint16_t>(kWidth));
  for (auto& line : lines)
    for (int x = 0; x < kWidth; ++x) line[x] = static_cast<uint16_t>(3000 + (x & 1) * 1500 + noise(random));
  size_t next = 0;
  for (auto _ : state) {
    OrvZNoiseScan::ScanLineBayer(&scan, lines[next].data());
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items: lines");
}
BENCHMARK(BM_ScanLineBayer);

}  // namespace
