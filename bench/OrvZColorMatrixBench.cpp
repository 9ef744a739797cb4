// Time of a full colour-matrix fit of a 24-patch chart with the default settings (20000
// generations after the 2024 exact triples), for the RGB and a CIE L*a*b* measure. The targets are
// the sources through a known matrix with a small disturbance, so the search does not stop early.
#include "OrvBasicLibs/OrvZ/OrvZColorMatrix.h"

#include <benchmark/benchmark.h>

namespace {

void FitChart(benchmark::State& state) {
  static constexpr double kKnown[9] = {1.30, -0.20, 0.05, -0.25, 1.35, -0.15, -0.05, -0.15, 1.10};
  OrvZColorMatrix fit;
  fit.Colors.Create(24);
  for (int p = 0; p < 24; ++p) {
    _ORVZCOLORMATRIX_COLORS& c = fit.Colors.m_pData[p];
    c.Source[0] = 40 + (p * 37) % 150;
    c.Source[1] = 30 + (p * 53) % 160;
    c.Source[2] = 50 + (p * 71) % 140;
    for (int j = 0; j < 3; ++j)
      c.Target[j] =
          c.Source[0] * kKnown[j] + c.Source[1] * kKnown[3 + j] + c.Source[2] * kKnown[6 + j] + ((p + j) % 3 - 1) * 1.5;
    c.Weight = 1.0;
  }
  fit.SetEstimateMethod(static_cast<int32_t>(state.range(0)), nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fit.Solve(nullptr, nullptr));
    benchmark::DoNotOptimize(fit.Result);
  }
}
BENCHMARK(FitChart)
    ->Arg(OrvZColorMatrix::METHOD_RGB)
    ->Arg(OrvZColorMatrix::METHOD_CIE_LAB)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
