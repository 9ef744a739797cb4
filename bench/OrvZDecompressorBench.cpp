// Rows per second of the raw decompressors (Nikon, Canon, Sony, Kodak) on a synthetic 24-megapixel image
// (6000 x 4000) coded by the test-side encoders, read from memory. The streams are built once per
// run; each iteration decodes the whole image. Beside each, LibRaw's unpack of a synthetic raw file
// around the same stream, as the yardstick (a file it does not accept is reported as an error).
#include "OrvBasicLibs/OrvZ/OrvZDecompressorCanon.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorKodak.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorNikon.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/OrvBasicLibs/OrvZ/RawFileTestBuilder.h"

#include <benchmark/benchmark.h>
#include <libraw.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const std::vector<uint8_t>& NikonStream() {
  static const std::vector<uint8_t> stream = [] {
    const std::vector<uint16_t> values = orvztest::TestValues(1).Image(kWidth, kHeight, 4096);
    orvztest::NikonEncoder encoder(1);
    std::vector<int32_t> row(kWidth);
    for (int r = 0; r < kHeight; ++r) {
      for (int x = 0; x < kWidth; ++x) row[x] = values[static_cast<size_t>(r) * kWidth + x];
      encoder.Row(row);
    }
    return encoder.Finish();
  }();
  return stream;
}

const orvztest::CanonStream& CanonStream() {
  static const orvztest::CanonStream stream = [] {
    const std::vector<uint16_t> values = orvztest::TestValues(2).Image(kWidth, kHeight, 1024);
    return orvztest::EncodeCanon(OrvZDecompressorCanon::s_FirstTables[1], OrvZDecompressorCanon::s_SecondTables[1],
                                 kWidth, kHeight, values, false);
  }();
  return stream;
}

const std::vector<uint8_t>& SonyStream() {
  static const std::vector<uint8_t> stream = [] {
    return orvztest::EncodeSony(kWidth, kHeight, orvztest::TestValues(3).Image(kWidth, kHeight, 4096));
  }();
  return stream;
}

const std::vector<uint8_t>& KodakStream() {
  static const std::vector<uint8_t> stream = [] {
    const std::vector<uint16_t> values = orvztest::TestValues(4).Image(kWidth, kHeight, 4096);
    orvztest::KodakCfaEncoder encoder;
    for (int r = 0; r < kHeight; ++r) {
      encoder.Row(std::vector<int32_t>(values.begin() + static_cast<std::ptrdiff_t>(r) * kWidth,
                                       values.begin() + static_cast<std::ptrdiff_t>(r + 1) * kWidth));
    }
    return encoder.Finish(64).bytes;
  }();
  return stream;
}

void SetRows(benchmark::State& state) {
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kHeight) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void BM_Nikon(benchmark::State& state) {
  const std::vector<uint8_t>& stream = NikonStream();
  std::vector<int16_t> line(kWidth);
  for (auto _ : state) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvZDecompressorNikon decoder;
    decoder.Open(&storage, nullptr, 1);
    for (int r = 0; r < kHeight; ++r) decoder.DecodeLine(line.data(), kWidth);
    benchmark::DoNotOptimize(line.data());
  }
  SetRows(state);
}
BENCHMARK(BM_Nikon)->Unit(benchmark::kMillisecond);

void BM_Canon(benchmark::State& state) {
  const std::vector<uint8_t>& stream = CanonStream().blocks;
  std::vector<uint32_t> header(12, 0);
  header[0] = 1;
  std::vector<uint16_t> line(kWidth);
  for (auto _ : state) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvZDecompressorCanon decoder;
    decoder.Open(&storage, header.data(), 12, nullptr);
    decoder.m_nCameraId = 0x1100000;
    for (int r = 0; r < kHeight; ++r) decoder.GetLine(line.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(line.data());
  }
  SetRows(state);
}
BENCHMARK(BM_Canon)->Unit(benchmark::kMillisecond);

void BM_SonyARW(benchmark::State& state) {
  const std::vector<uint8_t>& stream = SonyStream();
  for (auto _ : state) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvZDecompressorSonyARW decoder;
    decoder.Open(&storage, (static_cast<uint64_t>(kHeight) << 32) | kWidth, 0, nullptr);
    for (int r = 0; r < kHeight; ++r) benchmark::DoNotOptimize(decoder.GetLine(r));
    decoder.Close();
  }
  SetRows(state);
}
BENCHMARK(BM_SonyARW)->Unit(benchmark::kMillisecond);

void BM_Kodak(benchmark::State& state) {
  const std::vector<uint8_t>& stream = KodakStream();
  std::vector<uint16_t> line(kWidth);
  for (auto _ : state) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvZDecompressorKodak decoder;
    decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_CFA, (static_cast<uint64_t>(kHeight) << 32) | kWidth, false);
    for (int r = 0; r < kHeight; ++r) decoder.GetLine(line.data());
    benchmark::DoNotOptimize(line.data());
  }
  SetRows(state);
}
BENCHMARK(BM_Kodak)->Unit(benchmark::kMillisecond);

// LibRaw's unpack of `file`, in rows per second of the same image.
void LibRawUnpack(benchmark::State& state, const std::vector<uint8_t>& file) {
  for (auto _ : state) {
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_buffer(const_cast<uint8_t*>(file.data()), file.size()) != LIBRAW_SUCCESS ||
        raw->unpack() != LIBRAW_SUCCESS) {
      state.SkipWithError("LibRaw does not accept the synthetic file");
      return;
    }
    benchmark::DoNotOptimize(raw->imgdata.rawdata.raw_image);
  }
  SetRows(state);
}

void BM_LibRawNikon(benchmark::State& state) {
  static const std::vector<uint8_t> file = [] {
    const int32_t vpred[4] = {0, 0, 0, 0};
    return orvztest::BuildNef(12, 0x46, 0x30, false, kWidth, kHeight, vpred, NikonStream());
  }();
  LibRawUnpack(state, file);
}
BENCHMARK(BM_LibRawNikon)->Unit(benchmark::kMillisecond);

void BM_LibRawCanon(benchmark::State& state) {
  static const std::vector<uint8_t> file = orvztest::BuildCrw(kWidth, kHeight, CanonStream(), 1);
  LibRawUnpack(state, file);
}
BENCHMARK(BM_LibRawCanon)->Unit(benchmark::kMillisecond);

void BM_LibRawSonyARW(benchmark::State& state) {
  // A stored height 8 less than the padded one: the layout decodes 8 rows more than it stores.
  static const std::vector<uint8_t> file = orvztest::BuildArw("DSLR-X999", kWidth, kHeight - 8, SonyStream());
  LibRawUnpack(state, file);
}
BENCHMARK(BM_LibRawSonyARW)->Unit(benchmark::kMillisecond);

void BM_LibRawKodak(benchmark::State& state) {
  static const std::vector<uint8_t> file =
      orvztest::BuildDcr("EASTMAN KODAK COMPANY", "DCS SYNTHETIC", false, kWidth, kHeight, 32803, KodakStream());
  LibRawUnpack(state, file);
}
BENCHMARK(BM_LibRawKodak)->Unit(benchmark::kMillisecond);

}  // namespace
