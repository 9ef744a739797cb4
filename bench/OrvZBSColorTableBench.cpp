// Speed of the colour look-up set's operators over a 4096-pixel line (pixels per second): the
// table blends, the key test, dithering, the overlay operators, alpha compositing, and the
// stretched form of the flag inversion.
#include "OrvBasicLibs/OrvZ/OrvZBSColorTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kCount = 4096;

std::vector<uint32_t> Line(uint32_t seed) {
  std::vector<uint32_t> line(kCount);
  for (uint32_t& p : line) {
    seed = seed * 1664525u + 1013904223u;
    p = seed;
  }
  return line;
}

void Prepare(OrvZBSColorTable& set, uint32_t mode) {
  set.SetMode(mode);
  for (int i = 0; i < 65536; ++i) set.m_Tables[0].m_pData[i] = static_cast<uint8_t>((i >> 8) ^ i);
  set.m_Level = 40;
  set.m_bKeyTest1 = true;
}

void Operator(benchmark::State& state) {
  OrvZBSColorTable set;
  Prepare(set, static_cast<uint32_t>(state.range(0)) | (state.range(0) == 0x1000 ? 0x10000u : 0u));
  const std::vector<uint32_t> source = Line(1);
  std::vector<uint32_t> destination = Line(2);
  for (auto _ : state) {
    if (state.range(0) == OrvZBSColorTable::MODE_ALPHA)
      set.ApplyLineBlend(source.data(), destination.data(), kCount);
    else
      set.ApplyLine(source.data(), destination.data(), kCount, 0, 0);
    benchmark::DoNotOptimize(destination.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Operator)
    ->Arg(0x1000)
    ->Arg(0x2000)
    ->Arg(0x4000)
    ->Arg(0x5000)
    ->Arg(0x6000)
    ->Arg(0x7000)
    ->Arg(0x8000)
    ->Arg(0x9000)
    ->Arg(0xA000)
    ->Arg(OrvZBSColorTable::MODE_ALPHA);

void StretchedInversion(benchmark::State& state) {
  OrvZBSColorTable set;
  Prepare(set, 0x8000);
  const std::vector<uint32_t> source = Line(1);
  std::vector<uint32_t> destination = Line(2);
  for (auto _ : state) {
    set.ApplyLineStretched(source.data(), destination.data(), kCount, 2, 3, 0, 0, 0);
    benchmark::DoNotOptimize(destination.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(StretchedInversion);

}  // namespace

BENCHMARK_MAIN();
