// Speed of dividing pixel sums by a fixed count: the prepared reciprocal of the divisor record
// against the processor's plain division, over the same sums and counts as a box filter meets
// (counts 9, 25 and 49 for 3 x 3, 5 x 5 and 7 x 7 windows of 8-bit and 16-bit samples).
#include "OrvBasicLibs/OrvZ/OrvZDivisor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<uint32_t> Sums(uint32_t count) {
  std::mt19937 random(5);
  std::vector<uint32_t> sums(65536);
  for (uint32_t& s : sums) s = std::uniform_int_distribution<uint32_t>(0, count * 65535u)(random);
  return sums;
}

void BM_DivisorRecord(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  const std::vector<uint32_t> sums = Sums(count);
  OrvZDivisor d{};
  OrvZSetDivisor(&d, static_cast<int32_t>(count));
  for (auto _ : state) {
    uint32_t total = 0;
    for (uint32_t s : sums) total += d.Divide(s);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sums.size()));
}

void BM_PlainDivision(benchmark::State& state) {
  const std::vector<uint32_t> sums = Sums(static_cast<uint32_t>(state.range(0)));
  // The count is read through an opaque value so the compiler cannot turn it into a constant.
  uint32_t count = static_cast<uint32_t>(state.range(0));
  benchmark::DoNotOptimize(count);
  for (auto _ : state) {
    uint32_t total = 0;
    for (uint32_t s : sums) total += s / count;
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sums.size()));
}

BENCHMARK(BM_DivisorRecord)->Arg(9)->Arg(25)->Arg(49);
BENCHMARK(BM_PlainDivision)->Arg(9)->Arg(25)->Arg(49);

}  // namespace
