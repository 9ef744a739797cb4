// Palette colour reduction of a 1024 x 768 photograph-like image (smooth gradients with noise) to
// a palette chosen by the class itself: the palette choice (histogram and scan) once, and the
// mapping with and without error diffusion, reported in megapixels per second.
#include "OrvBasicLibs/OrvZ/OrvZDecolor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

struct Image {
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> indices;
};

Image& TheImage() {
  static Image image = [] {
    Image im;
    im.rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
    im.indices.resize(static_cast<size_t>(kWidth) * kHeight);
    std::mt19937 noise(7);
    std::uniform_int_distribution<int> jitter(-6, 6);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        uint8_t* p = &im.rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
        const int base[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(base[k] + jitter(noise), 0, 255));
      }
    }
    return im;
  }();
  return image;
}

int32_t Read(int32_t x, int32_t y, int32_t* c0, int32_t* c1, int32_t* c2) {
  const uint8_t* p = &TheImage().rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
  *c0 = p[0];
  *c1 = p[1];
  *c2 = p[2];
  return 1;
}

int32_t Write(int32_t x, int32_t y, int32_t index) {
  TheImage().indices[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(index);
  return 0;
}

OrvZDecolor& Prepared() {
  static OrvZDecolor* decolor = [] {
    auto* d = new OrvZDecolor;
    d->SetFunc(&Read, &Write, nullptr);
    d->PreScan();
    d->ScanHist(kWidth, kHeight);
    d->Scan(kWidth, kHeight);
    return d;
  }();
  return *decolor;
}

void BM_DecolorChoosePalette(benchmark::State& state) {
  TheImage();
  for (auto _ : state) {
    OrvZDecolor d;
    d.SetFunc(&Read, &Write, nullptr);
    d.PreScan();
    d.ScanHist(kWidth, kHeight);
    benchmark::DoNotOptimize(d.Scan(kWidth, kHeight));
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecolorChoosePalette)->Unit(benchmark::kMillisecond);

// Argument: 0 maps to the nearest colour; 90 diffuses the error with the default kernel.
void BM_Decolor(benchmark::State& state) {
  OrvZDecolor& d = Prepared();
  d.SetParam(static_cast<int32_t>(state.range(0)), 0, 0, 2);
  for (auto _ : state) benchmark::DoNotOptimize(d.Decolor(kWidth, kHeight));
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decolor)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace
