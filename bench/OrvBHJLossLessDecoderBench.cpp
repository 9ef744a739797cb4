// Decoding speed of the lossless decoder on a 24-megapixel sensor image as raw files store it: a
// 6000 x 4000 colour-filter image coded as two components of 3000 x 4000 with predictor 1, 14 bits,
// one stream (a DNG strip), decoded line by line on one thread through the interleaved fast path.
// The stream is made once by our encoder from a smooth image with sensor-like noise.
//
// When the build found LibRaw (ORV_BENCH_WITH_LIBRAW), the same stream is also wrapped in a DNG
// file by the tests' DNG writer and unpacked by LibRaw, so that the two times can be compared.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "cam3/OrvBH/OrvBHJImageReader.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"
#include "cam3/OrvBH/OrvBHJLossLessEncoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef ORV_BENCH_WITH_LIBRAW
#include "tests/cam3/OrvBH/OrvBHJDngHelper.h"

#include <libraw/libraw.h>

#include <filesystem>
#include <fstream>
#endif

namespace {

constexpr int32_t kWidth = 3000;  // MCUs per line: two samples each
constexpr int32_t kHeight = 4000;

class SensorReader : public OrvBHJImageReader {
 public:
  bool GetImageInfo(ORVBHJIMAGEINFO* info) override {
    info->m_nWidth = kWidth;
    info->m_nHeight = kHeight;
    info->m_nComponents = 2;
    info->m_nPrecision = 14;
    return true;
  }
  uint16_t ReadLine(int32_t row, void* destination) override {
    uint16_t* out = static_cast<uint16_t*>(destination);
    for (int32_t x = 0; x < 2 * kWidth; ++x) {
      const int32_t base = 2000 + ((x / 2) * 3 + row * 2) % 6000 + ((x & 1) != 0 ? 1500 : 0);
      out[x] = static_cast<uint16_t>(base + static_cast<int32_t>(m_random() % 64));
    }
    return 0;
  }

 private:
  std::mt19937 m_random{42};
};

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    SensorReader reader;
    OrvZStorageMemoryWrite storage;
    OrvBHJLossLessEncoder encoder;
    encoder.SetStorage(&storage);
    encoder.SetImageReader(&reader);
    OrvBHJLossLessEncoder::Options options;
    options.m_nComponents = 2;
    options.m_nPrecision = 14;
    encoder.SetOptions(options);
    std::vector<uint8_t> bytes;
    if (encoder.Encode(true) == 0) {
      bytes.resize(static_cast<size_t>(storage.GetSize()));
      std::memcpy(bytes.data(), storage.GetData(), bytes.size());
    }
    return bytes;
  }();
  return stream;
}

void BM_DecodeLossless24MP(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  if (stream.empty()) {
    state.SkipWithError("the encoder made no stream");
    return;
  }
  std::vector<uint16_t> line(2 * kWidth);
  for (auto _ : state) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvBHJLossLessDecoder decoder;
    if (!decoder.OpenWithType(&storage, OrvBHJLossLessDecoder::TYPE_INTERLEAVED, -1, -1)) {
      state.SkipWithError("open failed");
      return;
    }
    for (int32_t y = 0; y < kHeight; ++y) {
      if (!decoder.GetLine(line.data(), 0, 2 * kWidth)) {
        state.SkipWithError("line failed");
        return;
      }
    }
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * 2 * kHeight);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeLossless24MP)->Unit(benchmark::kMillisecond);

#ifdef ORV_BENCH_WITH_LIBRAW
// LibRaw's unpack() of the same stream in a DNG file of 6000 x 4000 colour-filter samples.
void BM_LibRawUnpack24MP(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  orvbhtest::DngLayout layout;
  layout.width = 2 * kWidth;
  layout.height = kHeight;
  layout.bits = 14;
  std::vector<uint32_t> offsets;
  const std::vector<uint8_t> dng = orvbhtest::BuildDng(layout, {stream}, &offsets);
  const std::string path = (std::filesystem::temp_directory_path() / "orv-lossless-bench.dng").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(dng.data()), static_cast<std::streamsize>(dng.size()));
  }
  for (auto _ : state) {
    state.PauseTiming();
    LibRaw raw;
    if (raw.open_file(path.c_str()) != LIBRAW_SUCCESS) {
      state.SkipWithError("LibRaw cannot open the file");
      break;
    }
    state.ResumeTiming();
    if (raw.unpack() != LIBRAW_SUCCESS) {
      state.SkipWithError("LibRaw cannot unpack the file");
      break;
    }
    benchmark::DoNotOptimize(raw.imgdata.rawdata.raw_image);
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * 2 * kHeight);
}
BENCHMARK(BM_LibRawUnpack24MP)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
