// Speed of moving pixels through the tiled-image line accessors and rectangle operations: MB/s of
// reading and writing a 6000 x 4000 image at 4 and 8 bytes per pixel through the band accessor and
// the oriented accessor (rectangles on and off the block grid, orientations 1, 3, 6 and 8, with and
// without the whole-block shortcut) against a plain memcpy of the same bytes, and Mpix/s of the
// block-wise copy, the alpha blend and the source-over compositing between rectangles whose block
// grids do not line up.
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMiB = 1024 * 1024;
constexpr int32_t kBlock = 65536;
constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
// Off the block grid of every pixel size.
constexpr int32_t kOffX = 37;
constexpr int32_t kOffY = 19;

std::string ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv-bench-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
}

// One source image per pixel size, filled once, and a destination per pixel size; the pool holds
// all of them so that no paging is measured.
struct AccessWorld {
  AccessWorld() : directory(ScratchDirectory()) {
    manager.Init(1024 * kMiB, nullptr, 0, kBlock);
    section = manager.CreateSection(0, "access", directory.c_str(), nullptr, 2048 * kMiB);
    for (int32_t bpp : {4, 8}) {
      std::vector<uint8_t> fill(static_cast<size_t>(bpp), 0);
      OrvZTccb* source = section->NewTccb(bpp, fill.data(), bpp, -1, __LINE__, __FILE__, -1);
      const _ORVZRECT all{0, 0, kWidth + kOffX, kHeight + kOffY};
      std::vector<uint8_t> line(static_cast<size_t>(all.right) * bpp);
      for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(i * 7 + 3);
      OrvZTccbPixelsIO writer;
      writer.Open(source, 1, true, &all);
      for (int32_t y = 0; y < all.bottom; ++y) writer.WriteLine(line.data());
      writer.Close(nullptr);
      sources[bpp / 8] = source;
      dests[bpp / 8] = section->NewTccb(bpp, fill.data(), bpp, -1, __LINE__, __FILE__, -1);
    }
  }
  ~AccessWorld() {
    manager.DeleteAllSections();
    std::filesystem::remove_all(directory);
  }
  OrvZTccb* Source(int32_t bpp) { return sources[bpp / 8]; }
  OrvZTccb* Dest(int32_t bpp) { return dests[bpp / 8]; }
  std::string directory;
  OrvZTccbManager manager;
  OrvZTccbSection* section = nullptr;
  OrvZTccb* sources[2] = {};
  OrvZTccb* dests[2] = {};
};

AccessWorld& World() {
  static AccessWorld* world = new AccessWorld;  // lives until the process ends
  return *world;
}

_ORVZRECT Rect(bool aligned) {
  return aligned ? _ORVZRECT{0, 0, kWidth, kHeight} : _ORVZRECT{kOffX, kOffY, kOffX + kWidth, kOffY + kHeight};
}

void SetBytes(benchmark::State& state, int32_t bpp) {
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * bpp);
}

// Args: bytes per pixel.
void BM_MemcpyBaseline(benchmark::State& state) {
  const int32_t bpp = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight * bpp, 1);
  std::vector<uint8_t> to(from.size());
  const size_t line = static_cast<size_t>(kWidth) * bpp;
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(to.data() + y * line, from.data() + y * line, line);
    benchmark::DoNotOptimize(to.data());
  }
  SetBytes(state, bpp);
}
BENCHMARK(BM_MemcpyBaseline)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// Args: bytes per pixel, aligned.
void BM_SequentialRead(benchmark::State& state) {
  const int32_t bpp = static_cast<int32_t>(state.range(0));
  const _ORVZRECT r = Rect(state.range(1) != 0);
  OrvZTccb* image = World().Source(bpp);
  std::vector<uint8_t> out(static_cast<size_t>(kWidth) * bpp);
  for (auto _ : state) {
    OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, r, false, 0, false, 17, nullptr, nullptr);
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(out.data(), reader->GetReadLine(), out.size());
    OrvZTccb::DeleteSequential(reader);
    benchmark::DoNotOptimize(out.data());
  }
  SetBytes(state, bpp);
}
BENCHMARK(BM_SequentialRead)->ArgsProduct({{4, 8}, {1, 0}})->Unit(benchmark::kMillisecond);

// Args: bytes per pixel, aligned, whole-block shortcut.
void BM_SequentialWrite(benchmark::State& state) {
  const int32_t bpp = static_cast<int32_t>(state.range(0));
  const _ORVZRECT r = Rect(state.range(1) != 0);
  const bool mergeAlways = state.range(2) == 0;
  OrvZTccb* image = World().Dest(bpp);
  std::vector<uint8_t> line(static_cast<size_t>(kWidth) * bpp);
  uint8_t value = 0;
  for (auto _ : state) {
    // A new value each run, so that the compared writes really change every block.
    std::memset(line.data(), ++value, line.size());
    OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, r, true, 0, mergeAlways, 17, nullptr, nullptr);
    for (int32_t y = 0; y < kHeight; ++y) writer->SetWriteLine(line.data());
    OrvZTccb::DeleteSequential(writer);
  }
  SetBytes(state, bpp);
}
BENCHMARK(BM_SequentialWrite)->ArgsProduct({{4, 8}, {1, 0}, {1, 0}})->Unit(benchmark::kMillisecond);

// Args: bytes per pixel, orientation, aligned.
void BM_OrientedRead(benchmark::State& state) {
  const int32_t bpp = static_cast<int32_t>(state.range(0));
  const int32_t orientation = static_cast<int32_t>(state.range(1));
  const _ORVZRECT r = Rect(state.range(2) != 0);
  OrvZTccb* image = World().Source(bpp);
  std::vector<uint8_t> line(static_cast<size_t>(std::max(kWidth, kHeight)) * bpp);
  for (auto _ : state) {
    OrvZTccbPixelsIO reader;
    reader.Open(image, orientation, false, &r);
    const int32_t lines = orientation <= 4 ? kHeight : kWidth;
    for (int32_t n = 0; n < lines; ++n) reader.ReadLine(line.data());
    reader.Close(nullptr);
    benchmark::DoNotOptimize(line.data());
  }
  SetBytes(state, bpp);
}
BENCHMARK(BM_OrientedRead)->ArgsProduct({{4, 8}, {1, 3, 6, 8}, {1, 0}})->Unit(benchmark::kMillisecond);

// Args: bytes per pixel, orientation, aligned, whole-block overwrite.
void BM_OrientedWrite(benchmark::State& state) {
  const int32_t bpp = static_cast<int32_t>(state.range(0));
  const int32_t orientation = static_cast<int32_t>(state.range(1));
  const _ORVZRECT r = Rect(state.range(2) != 0);
  const bool whole = state.range(3) != 0;
  OrvZTccb* image = World().Dest(bpp);
  std::vector<uint8_t> line(static_cast<size_t>(std::max(kWidth, kHeight)) * bpp, 5);
  for (auto _ : state) {
    OrvZTccbPixelsIO writer;
    writer.Open(image, orientation, true, &r, whole);
    const int32_t lines = orientation <= 4 ? kHeight : kWidth;
    for (int32_t n = 0; n < lines; ++n) writer.WriteLine(line.data());
    writer.Close(nullptr);
  }
  SetBytes(state, bpp);
}
BENCHMARK(BM_OrientedWrite)->ArgsProduct({{4, 8}, {1, 3, 6, 8}, {1, 0}, {1, 0}})->Unit(benchmark::kMillisecond);

// Args: mode of CopyRectEx (0 copy, 1 blend, 2 source over). Source on the grid, target off it.
void BM_RectOperation(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(0));
  OrvZTccb* source = World().Source(4);
  OrvZTccb* dest = World().Dest(4);
  const _ORVZRECT s = Rect(true);
  for (auto _ : state) OrvZTccb::CopyRectEx(source, s, dest, {kOffX, kOffY}, mode, 1, nullptr);
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_RectOperation)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
