// Cost of the 1024 x 1024 grain pattern of the added-grain stage: built from nothing (a new seed
// every time, so that no step of the chain is in the pattern cache) against a set-up whose every
// step is a cache hit (equal settings on a new generator).
#include "OrvBasicLibs/OrvZ/OrvZAddNoise.h"

#include <benchmark/benchmark.h>

namespace {

const uint16_t kWhite[3] = {4095, 4095, 4095};

void BM_GrainBuild(benchmark::State& state) {
  int32_t seed = 1000;
  for (auto _ : state) {
    OrvZAddNoise noise;
    if (noise.SetParam(2, 1.0, 1.0, kWhite, ++seed, 1) != 0) state.SkipWithError("SetParam failed");
    benchmark::DoNotOptimize(noise.Pattern.m_rows.m_pData);
  }
}
BENCHMARK(BM_GrainBuild)->Unit(benchmark::kMillisecond);

void BM_GrainCacheHit(benchmark::State& state) {
  {
    OrvZAddNoise warm;
    warm.SetParam(2, 1.0, 1.0, kWhite, 7, 1);
  }
  for (auto _ : state) {
    OrvZAddNoise noise;
    if (noise.SetParam(2, 1.0, 1.0, kWhite, 7, 1) != 0) state.SkipWithError("SetParam failed");
    benchmark::DoNotOptimize(noise.Pattern.m_rows.m_pData);
  }
}
BENCHMARK(BM_GrainCacheHit)->Unit(benchmark::kMillisecond);

}  // namespace
