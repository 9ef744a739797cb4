// Speed and size of the tile line codec on 4096-pixel lines of three kinds of content: a smooth
// gradient, photo-like content (gradients with small noise) and noise, which is stored. Encode and
// decode report bytes per second of pixels; the packed size is reported as bits per pixel.
#include "OrvBasicLibs/OrvZ/OrvZTccbLineCodec.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kPixels = 4096;

std::vector<uint8_t> MakeLine(int kind) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> small(-3, 3);
  std::vector<uint8_t> p(static_cast<size_t>(kPixels) * 4);
  for (int32_t i = 0; i < kPixels; ++i) {
    for (int32_t k = 0; k < 4; ++k) {
      int v = 0;
      if (kind == 0) v = static_cast<int>(128 + 100 * std::sin((i + 40 * k) / 300.0));
      if (kind == 1) v = k == 3 ? 255 : static_cast<int>(120 + 60 * std::sin(i / 40.0 + k)) + small(rng);
      if (kind == 2) v = byte(rng);
      p[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(v);
    }
  }
  return p;
}

void BM_PackLine(benchmark::State& state) {
  const std::vector<uint8_t> line = MakeLine(static_cast<int>(state.range(0)));
  std::vector<uint8_t> packed(line.size() + 1);
  int32_t size = 0;
  for (auto _ : state) {
    size = OrvZTccbPackLine(line.data(), packed.data(), kPixels);
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
  state.counters["bits_per_pixel"] = 8.0 * size / kPixels;
}

void BM_UnpackLine(benchmark::State& state) {
  const std::vector<uint8_t> line = MakeLine(static_cast<int>(state.range(0)));
  std::vector<uint8_t> packed(line.size() + 1);
  const int32_t size = OrvZTccbPackLine(line.data(), packed.data(), kPixels);
  std::vector<uint8_t> out(line.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(OrvZTccbUnpackLine(out.data(), packed.data(), kPixels, size));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
  state.counters["bits_per_pixel"] = 8.0 * size / kPixels;
}

// 0 gradient, 1 photo-like, 2 noise.
BENCHMARK(BM_PackLine)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_UnpackLine)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
