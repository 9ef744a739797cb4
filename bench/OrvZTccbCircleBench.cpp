// Time to draw an anti-aliased disc and a ring of width 3 into a 32-bit tiled image, against the
// radius (8 to 512 pixels): the work grows with the bounding box, the square roots with its sides.
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int64_t kMiB = 1024 * 1024;

std::string ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv-bench-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
}

void DrawCircles(benchmark::State& state, uint8_t filled) {
  const std::string directory = ScratchDirectory();
  {
    OrvZTccbManager manager;
    manager.Init(256 * kMiB, nullptr, 0, 65536);
    OrvZTccbSection* section = manager.CreateSection(0, "circle", directory.c_str(), nullptr, 1024 * kMiB);
    const uint8_t black[4] = {0, 0, 0, 255};
    OrvZTccb* image = section->NewTccb(4, black, 4, -1, __LINE__, __FILE__, -1);
    const double radius = static_cast<double>(state.range(0));
    for (auto _ : state) {
      if (OrvZTccb::DrawCircle(image, 600.3, 600.7, radius, 0x80FFFFFF, filled, 3.0) != 0) {
        state.SkipWithError("drawing failed");
        break;
      }
    }
    const int64_t side = static_cast<int64_t>(2 * radius + 4);
    state.SetItemsProcessed(state.iterations() * side * side);
    manager.DeleteAllSections();
  }
  std::filesystem::remove_all(directory);
}

void BM_DrawDisc(benchmark::State& state) { DrawCircles(state, 1); }
BENCHMARK(BM_DrawDisc)->RangeMultiplier(4)->Range(8, 512)->Unit(benchmark::kMicrosecond);

void BM_DrawRing(benchmark::State& state) { DrawCircles(state, 0); }
BENCHMARK(BM_DrawRing)->RangeMultiplier(4)->Range(8, 512)->Unit(benchmark::kMicrosecond);

}  // namespace
