// The reader against the damaged and valid files that Debian packages ship as test data (checkit-
// tiff's TIFFs that must fail and pass, goexif's corrupt and camera JPEGs and its TIFF, x/image's
// TIFF variants, a 1 x 1 JPEG with Exif and XMP). Every file is read from its installed place: the
// read ends (a watchdog bounds it), a failure is a status, and what was read writes and reads back
// to the same tags; the chain reader takes every file with each byte-order fallback. Peak memory
// stays bounded. A missing package fails the test.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct SampleSet {
  const char* package;
  const char* folder;
  bool valid;  // every file must read
};

const SampleSet kSets[] = {
    {"checkit-tiff", "/usr/share/checkit_tiff/tiffs_should_fail", false},
    {"checkit-tiff", "/usr/share/checkit_tiff/tiffs_should_pass", true},
    {"golang-github-rwcarlsen-goexif-dev", "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/corrupt", false},
    {"golang-github-rwcarlsen-goexif-dev", "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples", false},
    {"golang-github-rwcarlsen-goexif-dev", "/usr/share/gocode/src/github.com/rwcarlsen/goexif/tiff", true},
    {"golang-golang-x-image-dev", "/usr/share/gocode/src/golang.org/x/image/testdata", true},
    {"libjxl-testdata", "/usr/share/libjxl-testdata/jxl/jpeg_reconstruction", true},
};

bool IsSample(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".tif" || ext == ".tiff" || ext == ".jpg" || ext == ".exif" || ext == ".mdi" || ext == ".jxr" ||
         ext == ".tiff64";
}

constexpr auto Load = orvtest::ReadFileBytes;

// The TIFF block of the first APP1 "Exif\0\0" segment of a JPEG (the camera samples are JPEG heads
// that end after their metadata, which the JPEG reader refuses); empty when there is none.
std::vector<uint8_t> ExifBlockOf(const std::vector<uint8_t>& jpeg) {
  size_t at = 2;
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const size_t length = (static_cast<size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (marker == 0xDA || length < 2) break;
    if (marker == 0xE1 && length >= 8 && at + 10 <= jpeg.size() && std::memcmp(&jpeg[at + 4], "Exif\0\0", 6) == 0) {
      const size_t end = std::min(jpeg.size(), at + 2 + length);
      return std::vector<uint8_t>(jpeg.begin() + static_cast<std::ptrdiff_t>(at + 10),
                                  jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    }
    at += 2 + length;
  }
  return {};
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Every tag of the main chain and of the first Exif, Interoperability and GPS directory with its
// value bytes, pointer and offset tags left out (their values follow the layout).
std::string Describe(OrvZTiffExif& doc) {
  std::string out;
  auto add = [&](const char* name, OrvZTiffExifIFD* ifd) {
    if (ifd == nullptr) return;
    for (int32_t j = 0; j < ifd->GetTagCount(); ++j) {
      const OrvZTiffExifTag* t = ifd->GetTagPtr(j);
      out += std::string(name) + " " + std::to_string(t->m_usTagID) + " " + std::to_string(t->m_ulType) + " " +
             std::to_string(t->m_ulCount);
      const uint16_t id = t->m_usTagID;
      if (id != 34665 && id != 34853 && id != 40965 && id != 330 && id != 273 && id != 513) {
        for (int32_t k = 0; k < t->m_value.m_lCount; ++k) out += "," + std::to_string(t->m_value.m_pData[k]);
      }
      out += "\n";
    }
  };
  for (int32_t i = 0; i < doc.GetIFDCount(); ++i) add("IFD", doc.GetIFDRef(i, nullptr));
  if (doc.GetExifIFDCount() > 0) add("Exif", doc.GetExifIFDRef(0, nullptr));
  if (doc.GetInteropIFDCount() > 0) add("Interop", doc.GetInteropIFDRef(0, nullptr));
  if (doc.GetGPSIFDCount() > 0) add("GPS", doc.GetGPSIFDRef(0, nullptr));
  return out;
}

TEST(OrvZTiffExifSampleFiles, DamagedAndValidFilesReadOrAreRefusedAndRoundTrip) {
  orvtest::Watchdog watchdog(120, "reading the sample files");
  const long peakBefore = PeakKilobytes();
  int32_t blocks = 0;
  for (const SampleSet& set : kSets) {
    SCOPED_TRACE(set.folder);
    ASSERT_TRUE(std::filesystem::is_directory(set.folder)) << set.package << " is not installed";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(set.folder)) {
      if (entry.is_regular_file() && IsSample(entry.path())) paths.push_back(entry.path().string());
    }
    ASSERT_FALSE(paths.empty());
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      const std::vector<uint8_t> file = Load(path);
      const std::vector<uint8_t> block = ExifBlockOf(file);
      blocks += block.empty() ? 0 : 1;
      for (const std::vector<uint8_t>* bytes : {&file, &block}) {
        if (bytes->empty()) continue;
        OrvZStorageMemBrowse storage(bytes->data(), static_cast<int32_t>(bytes->size()));
        OrvZTiffExif doc;
        doc.SetHasThumbnail(true);
        const int16_t status = doc.Read(&storage);
        if (set.valid && bytes == &file) {
          EXPECT_EQ(status, 0);
        }
        for (int32_t fallback : {0, 1, -1}) {
          OrvZStorageMemBrowse chainStorage(bytes->data(), static_cast<int32_t>(bytes->size()));
          OrvZTiffExif chain;
          chain.ReadIFDChain(&chainStorage, fallback, true);
          EXPECT_LE(chain.GetIFDCount(), 1000);
        }
        if (status != 0) continue;
        doc.ReadImageData(&storage);
        OrvZBufferINT8U written;
        if (doc.WriteToBuffer(&written) != 0) continue;  // a tag whose value could not be read is not written
        OrvZStorageMemBrowse again(written.m_pData, written.m_lCount);
        OrvZTiffExif back;
        back.SetHasThumbnail(true);
        ASSERT_EQ(back.Read(&again), 0);
        EXPECT_EQ(Describe(back), Describe(doc));
        EXPECT_EQ(back.GetThumbnailSize(), doc.GetThumbnailSize());
      }
    }
  }
  EXPECT_GE(blocks, 40);
  // One directory of 65,535 entries is the largest input here; nothing may grow far beyond it.
  EXPECT_LT(PeakKilobytes() - peakBefore, 256 * 1024);
}

}  // namespace
