// Speed of the per-pixel curve operations: straight-line evaluation of a tone curve at rising x
// (the segment hint makes it nearly constant-time) and at scattered x (a binary search each), on
// one thread and on eight threads sharing one curve; and the table-driven power against the C
// library's.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kValues = 65536;

// A 1024-point curve shared by all threads, as a develop stage shares its tone curve.
const OrvZCnvPolyLine& SharedCurve() {
  static const OrvZCnvPolyLine curve = [] {
    std::vector<_ORVZVECTOR2> points(1024);
    for (int32_t i = 0; i < 1024; ++i) points[i] = {i / 1023.0, std::pow(i / 1023.0, 1 / 2.2)};
    OrvZCnvPolyLine c;
    c.SetPoints(points.data(), 1024, false);
    return c;
  }();
  return curve;
}

const std::vector<double>& RisingX() {
  static const std::vector<double> xs = [] {
    std::vector<double> v(kValues);
    for (int32_t i = 0; i < kValues; ++i) v[i] = i / (kValues - 1.0);
    return v;
  }();
  return xs;
}

const std::vector<double>& RandomX() {
  static const std::vector<double> xs = [] {
    std::vector<double> v(kValues);
    uint32_t seed = 2463534242u;
    for (int32_t i = 0; i < kValues; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      v[i] = seed / 4294967296.0;
    }
    return v;
  }();
  return xs;
}

void Evaluate(benchmark::State& state, const std::vector<double>& xs) {
  const OrvZCnvPolyLine& curve = SharedCurve();
  double sum = 0.0;
  for (auto _ : state) {
    for (double x : xs) sum += curve.GetLinear(x, true);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

void BM_GetLinearRising(benchmark::State& state) { Evaluate(state, RisingX()); }
void BM_GetLinearRandom(benchmark::State& state) { Evaluate(state, RandomX()); }

void BM_FastPow(benchmark::State& state) {
  const std::vector<double>& xs = RandomX();
  double sum = 0.0;
  for (auto _ : state) {
    for (double x : xs) sum += OrvZMath::FastPow(x, 2.2);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

void BM_StdPow(benchmark::State& state) {
  const std::vector<double>& xs = RandomX();
  double sum = 0.0;
  for (auto _ : state) {
    for (double x : xs) sum += std::pow(x, 2.2);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

}  // namespace

BENCHMARK(BM_GetLinearRising)->Threads(1)->Threads(8);
BENCHMARK(BM_GetLinearRandom)->Threads(1)->Threads(8);
BENCHMARK(BM_FastPow)->Threads(1)->Threads(8);
BENCHMARK(BM_StdPow)->Threads(1)->Threads(8);
