// Speed of the metadata reader on camera-sized files from a warm cache, beside exiv2's reader on
// the same files. The files are made once in a scratch folder: JPEGs whose Exif segment is one of
// the camera blocks that golang-github-rwcarlsen-goexif-dev ships, followed by a frame header, a
// scan header and a body of 2 to 20 MB, and bare TIFF blocks followed by the same kind of body (the
// bodies are sparse: a metadata reader never looks at them, and the disk holds no 11 GB). Both
// readers go through the file system for every file; the first pass warms the cache.
//
// ORV_BENCH_EXIF_FILES sets the number of files of each kind (1,000 unless set).
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <benchmark/benchmark.h>
#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char kSamples[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples";

std::vector<uint8_t> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Exif APP1 segment (marker to end) at the head of a sample; empty when it has none.
std::vector<uint8_t> ExifSegmentOf(const std::vector<uint8_t>& jpeg) {
  if (jpeg.size() < 12 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[2] != 0xFF || jpeg[3] != 0xE1) return {};
  if (std::memcmp(&jpeg[6], "Exif\0\0", 6) != 0) return {};
  const size_t end = 4 + ((static_cast<size_t>(jpeg[4]) << 8) | jpeg[5]);
  if (end > jpeg.size()) return {};
  return std::vector<uint8_t>(jpeg.begin() + 2, jpeg.begin() + static_cast<std::ptrdiff_t>(end));
}

// A 4000 x 3000 single-component frame with one Huffman table pair and a scan header.
std::vector<uint8_t> FrameAndScanHeaders() {
  std::vector<uint8_t> out;
  auto segment = [&](uint8_t marker, const std::vector<uint8_t>& payload) {
    out.insert(out.end(), {0xFF, marker, static_cast<uint8_t>((payload.size() + 2) >> 8),
                           static_cast<uint8_t>(payload.size() + 2)});
    out.insert(out.end(), payload.begin(), payload.end());
  };
  std::vector<uint8_t> dqt(65, 1);
  dqt[0] = 0;
  segment(0xDB, dqt);
  segment(0xC0, {8, 0x0B, 0xB8, 0x0F, 0xA0, 1, 1, 0x11, 0});
  std::vector<uint8_t> dc = {0x00, 0x01};
  dc.resize(17, 0);
  dc.push_back(0);
  segment(0xC4, dc);
  std::vector<uint8_t> ac = {0x10, 0x01};
  ac.resize(17, 0);
  ac.push_back(0);
  segment(0xC4, ac);
  segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
  return out;
}

// Writes head, then extends the file to `size` bytes without writing the body.
bool WriteSparse(const std::string& path, const std::vector<uint8_t>& head, int64_t size) {
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
  ok = ok && ftruncate(fd, size) == 0;
  return close(fd) == 0 && ok;
}

struct Corpus {
  std::vector<std::string> jpegs;
  std::vector<std::string> tiffs;

  Corpus() {
    const char* count = std::getenv("ORV_BENCH_EXIF_FILES");
    const int32_t n = count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 1000;
    std::vector<std::vector<uint8_t>> segments;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSamples, error)) {
      std::vector<uint8_t> segment = ExifSegmentOf(Load(entry.path().string()));
      if (!segment.empty()) segments.push_back(std::move(segment));
    }
    if (segments.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv-bench-exif-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return;
    const std::vector<uint8_t> frame = FrameAndScanHeaders();
    for (int32_t k = 0; k < n; ++k) {
      const std::vector<uint8_t>& segment = segments[static_cast<size_t>(k) % segments.size()];
      const int64_t body = (2 + k % 19) * 1024ll * 1024;
      std::vector<uint8_t> jpeg = {0xFF, 0xD8};
      jpeg.insert(jpeg.end(), segment.begin(), segment.end());
      jpeg.insert(jpeg.end(), frame.begin(), frame.end());
      const std::string jpegPath = folder + "/" + std::to_string(k) + ".jpg";
      if (WriteSparse(jpegPath, jpeg, static_cast<int64_t>(jpeg.size()) + body)) jpegs.push_back(jpegPath);
      const std::vector<uint8_t> tiff(segment.begin() + 10, segment.end());
      const std::string tiffPath = folder + "/" + std::to_string(k) + ".tif";
      if (WriteSparse(tiffPath, tiff, static_cast<int64_t>(tiff.size()) + body)) tiffs.push_back(tiffPath);
    }
  }
  ~Corpus() {
    std::error_code error;
    if (!jpegs.empty()) std::filesystem::remove_all(std::filesystem::path(jpegs.front()).parent_path(), error);
  }
};

const Corpus& Files() {
  static const Corpus corpus;
  return corpus;
}

void ReadOurs(benchmark::State& state, const std::vector<std::string>& files) {
  if (files.empty()) {
    state.SkipWithError("no sample files (golang-github-rwcarlsen-goexif-dev missing?)");
    return;
  }
  int64_t tags = 0;
  for (auto _ : state) {
    for (const std::string& path : files) {
      OrvZTiffExif doc;
      if (doc.ReadFile(OrvZString(path.c_str())) != 0) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
      }
      tags += doc.GetIFDCount() > 0 ? doc.GetTagCount(0) : 0;
    }
  }
  benchmark::DoNotOptimize(tags);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

// What `exiv2 -pa` does before printing: open the file and read all its metadata.
void ReadExiv2(benchmark::State& state, const std::vector<std::string>& files) {
  if (files.empty()) {
    state.SkipWithError("no sample files (golang-github-rwcarlsen-goexif-dev missing?)");
    return;
  }
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);  // its warnings about maker notes are not the measure
  int64_t tags = 0;
  for (auto _ : state) {
    for (const std::string& path : files) {
      try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        tags += static_cast<int64_t>(image->exifData().count());
      } catch (const Exiv2::AnyError& e) {
        state.SkipWithError((path + ": " + e.what()).c_str());
        return;
      }
    }
  }
  benchmark::DoNotOptimize(tags);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_OrvZTiffExifReadJpeg(benchmark::State& state) { ReadOurs(state, Files().jpegs); }
void BM_Exiv2ReadJpeg(benchmark::State& state) { ReadExiv2(state, Files().jpegs); }
void BM_OrvZTiffExifReadTiff(benchmark::State& state) { ReadOurs(state, Files().tiffs); }
void BM_Exiv2ReadTiff(benchmark::State& state) { ReadExiv2(state, Files().tiffs); }

BENCHMARK(BM_OrvZTiffExifReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exiv2ReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvZTiffExifReadTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exiv2ReadTiff)->Unit(benchmark::kMillisecond);

}  // namespace
