// Speed of applying a 3D colour map of 52 grid points per axis (the size the program's maps have)
// to lines of 64 Ki random pixels, on each of the four paths, on 1 and 8 threads at once (one map
// shared by all threads, as the develop stage's line threads share theirs). Reported as pixels per
// second (items), so Mpix/s is items/s / 1e6.
#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"

#include "tests/OrvBasicLibs/OrvZ/Color3DMapTestWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kLine = 65536;

enum Path { kTrilinearLinear, kTrilinearGamma, kSmoothedGamma, kSmoothedLinear };

OrvZColor3DMapping& MapFor(Path path) {
  static std::unique_ptr<OrvZColor3DMapping> maps[4];
  if (maps[path] == nullptr) {
    const double gamma = path == kTrilinearGamma || path == kSmoothedGamma ? 2.2 : 1.0;
    maps[path] = std::make_unique<OrvZColor3DMapping>(4095, 52, gamma, 256, OrvZMatrix3());
    const std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(52);
    std::copy(grid.begin(), grid.end(), maps[path]->GetLut()->GridPoints.m_pData);
    if (path == kSmoothedGamma) maps[path]->SetSmoothing(0.8);
  }
  return *maps[path];
}

std::vector<_ORVZPIXEL48> RandomLine() {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> value(0, 4095);
  std::vector<_ORVZPIXEL48> line(kLine);
  for (auto& p : line)
    p = {static_cast<uint16_t>(value(random)), static_cast<uint16_t>(value(random)),
         static_cast<uint16_t>(value(random))};
  return line;
}

void BM_Apply(benchmark::State& state) {
  const Path path = static_cast<Path>(state.range(0));
  if (state.thread_index() == 0) {
    OrvZColor3DMappingHighQuality = path != kTrilinearLinear;
    MapFor(path);
  }
  const std::vector<_ORVZPIXEL48> in = RandomLine();
  std::vector<_ORVZPIXEL48> out(kLine);
  for (auto _ : state) {
    if (MapFor(path).Apply(in.data(), out.data(), kLine, false) != 0) state.SkipWithError("Apply failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kLine);
  state.SetLabel(path == kTrilinearLinear  ? "trilinear, linear axes"
                 : path == kTrilinearGamma ? "trilinear, gamma axes"
                 : path == kSmoothedGamma  ? "smoothed, gamma axes"
                                           : "smoothed, linear axes");
}
BENCHMARK(BM_Apply)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
