// Speed of the 64-to-32-bit display conversion, in pixels per second: a 6000 x 4000 tiled image
// of 16-bit pixels converted into a 32-bit one by the tile converter (line access of both images
// included), and the same number of lines through the level record alone (linear levels, and a
// gamma curve with an alpha curve).
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvert64to32.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// A few distinct lines, cycled, so the source stays in cache as a tiled image's blocks would not:
// the figure is the conversion's own cost.
std::vector<uint16_t> SourceLines(int lines) {
  std::mt19937 random(5);
  std::vector<uint16_t> pixels(static_cast<size_t>(lines) * kWidth * 4);
  for (uint16_t& v : pixels) v = static_cast<uint16_t>(random());
  return pixels;
}

void ConvertPicture(benchmark::State& state, const OrvZTccbConvertLevels& levels) {
  constexpr int kLines = 8;
  const std::vector<uint16_t> source = SourceLines(kLines);
  std::vector<uint32_t> line(kWidth);
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y) {
      levels.ConvertLine64(line.data(), source.data() + static_cast<size_t>(y % kLines) * kWidth * 4, kWidth);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight);
}

void BM_ConvertLinearLevels(benchmark::State& state) {
  OrvZTccbConvertLevels levels;
  levels.SetInputCurve(1.0, 1024, 60000, 0, 255);
  ConvertPicture(state, levels);
}
BENCHMARK(BM_ConvertLinearLevels)->Unit(benchmark::kMillisecond);

void BM_ConvertGammaAndAlphaCurves(benchmark::State& state) {
  OrvZTccbConvertLevels levels;
  levels.SetInputCurve(2.2, 1024, 60000, 0, 255);
  levels.SetAlphaCurve(0, 65535, 0, 255);
  ConvertPicture(state, levels);
}
BENCHMARK(BM_ConvertGammaAndAlphaCurves)->Unit(benchmark::kMillisecond);

constexpr int64_t kMiB = 1024 * 1024;

std::string ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv-bench-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
}

// The whole conversion as the display makes it: CreateDestination, then Convert of the picture.
void BM_Convert64to32Image(benchmark::State& state) {
  const std::string directory = ScratchDirectory();
  {
    OrvZTccbManager manager;
    manager.Init(768 * kMiB, nullptr, 0, 65536);
    OrvZTccbSection* section = manager.CreateSection(0, "convert", directory.c_str(), nullptr, 2048 * kMiB);
    OrvZTccb* source = section->NewTccb(8, nullptr, 0, -1, __LINE__, __FILE__, -1);
    const _ORVZRECT picture{0, 0, kWidth, kHeight};
    constexpr int kLines = 8;
    const std::vector<uint16_t> lines = SourceLines(kLines);
    for (int32_t y = 0; y < kHeight; ++y)
      source->WriteRect({0, y, kWidth, y + 1}, {0, 0, kWidth, 1},
                        lines.data() + static_cast<size_t>(y % kLines) * kWidth * 4, {kWidth, 1});
    OrvZTccbConvertLevels levels;
    levels.SetInputCurve(1.0, 1024, 60000, 0, 255);
    OrvZTccbConvert64to32 converter;
    converter.SetParam(levels);
    for (auto _ : state) {
      OrvZTccb* destination = converter.CreateDestination(source);
      if (destination == nullptr || converter.Convert(destination, source, picture, nullptr) != 0) {
        state.SkipWithError("conversion failed");
        break;
      }
      state.PauseTiming();
      destination->Release();
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight);
    manager.DeleteAllSections();
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_Convert64to32Image)->Unit(benchmark::kMillisecond);

}  // namespace
