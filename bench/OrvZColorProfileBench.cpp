// Colour-profile tables and line conversion: the cost of building the tables for the smallest and
// the largest full scale, with and without oversampling; a build found in the table cache (a copy)
// against one computed; and the speed of the 48-bit line conversion in pixels per second.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfileCacheElement.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void Configure(OrvZColorProfile& profile, double maxValue, int32_t oversampling) {
  profile.SetToneResponse(2.2, maxValue, nullptr, 100, 1, 1, 1);
  const double m[3][3] = {{0.9, 0.05, 0.05}, {0.05, 0.9, 0.05}, {0.05, 0.05, 0.9}};
  profile.SetConvMatrix(m);
  profile.m_lOversampling = oversampling;
}

// Arguments: full scale, oversampling. Computed every time (a key of 0 never uses the cache).
void BM_BuildTables(benchmark::State& state) {
  OrvZColorProfile profile;
  Configure(profile, static_cast<double>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const OrvZCacheManKey none;
  for (auto _ : state) {
    profile.ClearConvertCache();
    benchmark::DoNotOptimize(profile.BuildTables(nullptr, true, none));
  }
}
BENCHMARK(BM_BuildTables)
    ->Args({255, 1})
    ->Args({255, 16})
    ->Args({65535, 1})
    ->Args({65535, 16})
    ->Unit(benchmark::kMillisecond);

// The same settings through the cache: the first build fills it, every later one copies.
void BM_BuildTablesCacheHit(benchmark::State& state) {
  OrvZColorProfile profile;
  Configure(profile, static_cast<double>(state.range(0)), static_cast<int32_t>(state.range(1)));
  profile.MakeUpConvertCacheInternal(nullptr, true);
  for (auto _ : state) {
    profile.ClearConvertCache();
    benchmark::DoNotOptimize(profile.MakeUpConvertCacheInternal(nullptr, true));
  }
}
BENCHMARK(BM_BuildTablesCacheHit)->Args({255, 1})->Args({65535, 1})->Args({65535, 16})->Unit(benchmark::kMillisecond);

// Arguments: matrix switch, output switch.
void BM_ConvertLine48(benchmark::State& state) {
  OrvZColorProfile profile;
  Configure(profile, 65535, 1);
  constexpr int32_t kPixels = 4096;
  std::vector<uint16_t> source(3 * kPixels);
  uint32_t seed = 12345u;
  for (uint16_t& v : source) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<uint16_t>(seed >> 16);
  }
  std::vector<uint16_t> line(source.size());
  profile.MakeUpConvertCacheInternal(nullptr, true);
  for (auto _ : state) {
    line = source;
    benchmark::DoNotOptimize(profile.ConvertLine48(line.data(), kPixels, state.range(0) != 0, state.range(1) != 0));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertLine48)->Args({0, 0})->Args({1, 1});

}  // namespace
