// Speed of the 64-to-32-bit display conversion: one 6000 x 4000 picture's worth of 16-bit lines
// through the level record (linear levels, and a gamma curve with an alpha curve), reported in
// pixels per second.
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// A few distinct lines, cycled, so the source stays in cache as a tiled image's blocks would not:
// the figure is the conversion's own cost.
std::vector<uint16_t> SourceLines(int lines) {
  std::mt19937 random(5);
  std::vector<uint16_t> pixels(static_cast<size_t>(lines) * kWidth * 4);
  for (uint16_t& v : pixels) v = static_cast<uint16_t>(random());
  return pixels;
}

void ConvertPicture(benchmark::State& state, const OrvZTccbConvertLevels& levels) {
  constexpr int kLines = 8;
  const std::vector<uint16_t> source = SourceLines(kLines);
  std::vector<uint32_t> line(kWidth);
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y) {
      levels.ConvertLine64(line.data(), source.data() + static_cast<size_t>(y % kLines) * kWidth * 4, kWidth);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight);
}

void BM_ConvertLinearLevels(benchmark::State& state) {
  OrvZTccbConvertLevels levels;
  levels.SetInputCurve(1.0, 1024, 60000, 0, 255);
  ConvertPicture(state, levels);
}
BENCHMARK(BM_ConvertLinearLevels)->Unit(benchmark::kMillisecond);

void BM_ConvertGammaAndAlphaCurves(benchmark::State& state) {
  OrvZTccbConvertLevels levels;
  levels.SetInputCurve(2.2, 1024, 60000, 0, 255);
  levels.SetAlphaCurve(0, 65535, 0, 255);
  ConvertPicture(state, levels);
}
BENCHMARK(BM_ConvertGammaAndAlphaCurves)->Unit(benchmark::kMillisecond);

}  // namespace
