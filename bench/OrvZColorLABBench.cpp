// L*a*b* line conversion in pixels per second, on the 32-bit path (every channel within the
// matrix's overflow limits) and on the 64-bit path (wide primaries and bright 16-bit pixels), and
// getting an object from the cache against building one.
#include "OrvBasicLibs/OrvZ/OrvZColorLAB.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kPixels = 4096;
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Primaries far outside sRGB: coefficients large enough that 16-bit pixels exceed the limits.
constexpr double kWide[9] = {3, -1, -1, -1, 3, -1, -1, -1, 3};

const OrvZColorLAB* Object(OrvZObjContainer<OrvZColorLAB>& handle, bool wide) {
  OrvZColorLAB::MakeUp(handle, wide ? kWide : kIdentity, wide ? 16384 : 4095, -1, -1, 256, 256);
  return static_cast<OrvZColorLAB*>(handle.m_pContents.load());
}

std::vector<uint16_t> Pixels(uint32_t top) {
  std::vector<uint16_t> line(3 * kPixels);
  uint32_t seed = 4711u;
  for (uint16_t& v : line) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<uint16_t>((seed >> 8) % (top + 1));
  }
  return line;
}

// Argument: 0 the 32-bit path, 1 the 64-bit path.
void BM_RGBtoLAB(benchmark::State& state) {
  OrvZObjContainer<OrvZColorLAB> handle;
  const bool wide = state.range(0) != 0;
  const OrvZColorLAB* lab = Object(handle, wide);
  const std::vector<uint16_t> source = Pixels(wide ? 65535 : 4095);
  std::vector<uint16_t> out(source.size());
  for (auto _ : state) {
    lab->RGBtoLAB(source.data(), out.data(), kPixels);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RGBtoLAB)->Arg(0)->Arg(1);

void BM_LABtoRGB(benchmark::State& state) {
  OrvZObjContainer<OrvZColorLAB> handle;
  const bool wide = state.range(0) != 0;
  const OrvZColorLAB* lab = Object(handle, wide);
  std::vector<uint16_t> source = Pixels(wide ? 65535 : 4095);
  lab->RGBtoLAB(source.data(), source.data(), kPixels);
  std::vector<uint16_t> out(source.size());
  for (auto _ : state) {
    lab->LABtoRGB(source.data(), out.data(), kPixels);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LABtoRGB)->Arg(0)->Arg(1);

void BM_MakeUpCacheHit(benchmark::State& state) {
  OrvZObjContainer<OrvZColorLAB> handle;
  Object(handle, false);
  for (auto _ : state) {
    OrvZObjContainer<OrvZColorLAB> again;
    benchmark::DoNotOptimize(OrvZColorLAB::MakeUp(again, kIdentity, 4095, -1, -1, 256, 256));
  }
}
BENCHMARK(BM_MakeUpCacheHit);

// A new white value each time: the tables are built (the matrices too, on the first).
void BM_MakeUpCacheMiss(benchmark::State& state) {
  uint32_t white = 1000;
  for (auto _ : state) {
    OrvZObjContainer<OrvZColorLAB> handle;
    benchmark::DoNotOptimize(OrvZColorLAB::MakeUp(handle, kIdentity, white, -1, -1, 256, 256));
    white = white == 16000 ? 1000 : white + 1;
  }
}
BENCHMARK(BM_MakeUpCacheMiss)->Unit(benchmark::kMillisecond);

}  // namespace
