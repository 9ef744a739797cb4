// Cost of the per-pixel clipping functions, in seconds per pixel (shown with an SI prefix, "n"):
// soft colour clipping with all parts on and hue-preserving highlight clipping, over triples of
// which most leave the range the way a matrix conversion of 16-bit pixels makes them leave it.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZColorSoftClip.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kPixels = 4096;

std::vector<std::array<int32_t, 3>> Triples() {
  std::vector<std::array<int32_t, 3>> triples(kPixels);
  uint32_t state = 987654321u;
  for (auto& t : triples) {
    for (int32_t& v : t) {
      state = state * 1103515245u + 12345u;
      v = static_cast<int32_t>(state >> 14) - 40000;  // about -40000 .. 222000
    }
  }
  return triples;
}

void Report(benchmark::State& state) {
  state.counters["time_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPixels,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SoftClip(benchmark::State& state) {
  const std::vector<std::array<int32_t, 3>> source = Triples();
  std::vector<std::array<int32_t, 3>> work(source.size());
  for (auto _ : state) {
    work = source;
    for (auto& t : work) OrvZColorSoftClip(t[0], t[1], t[2], 65535, 256, 256, 48, 256, 256);
    benchmark::DoNotOptimize(work.data());
  }
  Report(state);
}
BENCHMARK(BM_SoftClip);

void BM_ClipHighlight(benchmark::State& state) {
  const std::vector<std::array<int32_t, 3>> source = Triples();
  std::vector<std::array<int32_t, 3>> work(source.size());
  for (auto _ : state) {
    work = source;
    for (auto& t : work) OrvZColorProfile::ClipHighlight(t[0], t[1], t[2], 65535, 128, 192);
    benchmark::DoNotOptimize(work.data());
  }
  Report(state);
}
BENCHMARK(BM_ClipHighlight);

}  // namespace
