// Throughput of the 8-bit colour-model line conversions (HSV both ways, RGB to YCbCr) in million
// pixels per second (the "Mpix" rate), over lines of 4096 pixels of varied colours.
#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kPixels = 4096;

std::vector<uint8_t> Line(int32_t pixelSize) {
  std::vector<uint8_t> line(static_cast<size_t>(kPixels) * pixelSize);
  uint32_t state = 12345;
  for (uint8_t& b : line) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return line;
}

void Report(benchmark::State& state) {
  state.counters["Mpix"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPixels / 1e6, benchmark::Counter::kIsRate);
}

void BM_RGBToHSV8Line(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> source = Line(size);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    OrvZRGBToHSV8Line(source.data(), destination.data(), kPixels, size);
    benchmark::DoNotOptimize(destination.data());
  }
  Report(state);
}
BENCHMARK(BM_RGBToHSV8Line)->Arg(3)->Arg(4);

void BM_HSVToRGB8Line(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> source = Line(size);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    OrvZHSVToRGB8Line(source.data(), destination.data(), kPixels, size);
    benchmark::DoNotOptimize(destination.data());
  }
  Report(state);
}
BENCHMARK(BM_HSVToRGB8Line)->Arg(3)->Arg(4);

void BM_RGBToYCbCr8Line(benchmark::State& state) {
  const std::vector<uint8_t> source = Line(3);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    OrvZRGBToYCbCr8Line(source.data(), destination.data(), kPixels, 3, 3);
    benchmark::DoNotOptimize(destination.data());
  }
  Report(state);
}
BENCHMARK(BM_RGBToYCbCr8Line);

void BM_YCbCrToRGB8(benchmark::State& state) {
  const std::vector<uint8_t> source = Line(3);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    for (int32_t i = 0; i < kPixels; ++i) {
      const uint8_t* s = &source[static_cast<size_t>(i) * 3];
      uint8_t* d = &destination[static_cast<size_t>(i) * 3];
      OrvZYCbCrToRGB8(s[0], s[1], s[2], d, d + 1, d + 2);
    }
    benchmark::DoNotOptimize(destination.data());
  }
  Report(state);
}
BENCHMARK(BM_YCbCrToRGB8);

}  // namespace
