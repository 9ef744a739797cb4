// Tests of the bzip2 block decompression: a stream made by the bzip2 tool, outputs of the wrong
// size, reads cut by the end of the storage, and where the storage stands afterwards.
#include "OrvBasicLibs/OrvZ/OrvZDecompressBzip2Block.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/support/InstrumentedStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// `bzip2 -c` of 32 little-endian 16-bit samples (i x 37) mod 4096.
const uint8_t kStream[] = {
    0x42, 0x5A, 0x68, 0x39, 0x31, 0x41, 0x59, 0x26, 0x53, 0x59, 0xD7, 0x77, 0x67, 0xAE, 0x00, 0x00, 0x00, 0x5F, 0xAF,
    0x7D, 0x24, 0x02, 0x49, 0x20, 0x00, 0x00, 0x12, 0x49, 0x00, 0x00, 0x00, 0x92, 0x48, 0x04, 0x92, 0x00, 0x24, 0x90,
    0x00, 0x00, 0x01, 0x24, 0x80, 0x20, 0x00, 0x48, 0xC1, 0xED, 0x50, 0x03, 0x41, 0xA0, 0xD1, 0xEA, 0x33, 0x14, 0x30,
    0x7E, 0x52, 0x32, 0x32, 0x1A, 0x32, 0x18, 0x20, 0x04, 0xA9, 0xB9, 0xCF, 0x87, 0xA9, 0x86, 0x6F, 0xE8, 0xE2, 0xBB,
    0x71, 0x03, 0x8A, 0x3D, 0xBB, 0x3F, 0xA4, 0xAC, 0xC8, 0xAC, 0xAD, 0xE3, 0x88, 0x89, 0x80, 0x00, 0x00, 0x09, 0x24,
    0x90, 0x00, 0x00, 0x0F, 0xC5, 0xDC, 0x91, 0x4E, 0x14, 0x24, 0x35, 0xDD, 0xD9, 0xEB, 0x80};
constexpr int32_t kStreamBytes = static_cast<int32_t>(sizeof(kStream));
constexpr int32_t kSamples = 32;

std::vector<uint16_t> ExpectedSamples() {
  std::vector<uint16_t> samples(kSamples);
  for (int i = 0; i < kSamples; ++i) samples[i] = static_cast<uint16_t>((i * 37) % 4096);
  return samples;
}

// The stream behind a few bytes of something else, as a block inside a file.
std::vector<uint8_t> FileWithBlock(int lead, int trail) {
  std::vector<uint8_t> file(static_cast<size_t>(lead + kStreamBytes + trail), 0x55);
  std::fill(file.begin(), file.begin() + lead, uint8_t{0x77});
  std::memcpy(file.data() + lead, kStream, sizeof(kStream));
  return file;
}

TEST(OrvZDecompressBzip2Block, DecompressesAStreamOfTheBzip2ToolAndStandsBehindIt) {
  const std::vector<uint8_t> file = FileWithBlock(5, 9);
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
  storage.Seek(5, OrvZStorage::ORIGIN_START);
  std::vector<uint16_t> samples(kSamples, 0xFFFF);
  ASSERT_EQ(0, OrvZDecompressBzip2Block(&storage, kStreamBytes, samples.data(), kSamples * 2));
  EXPECT_EQ(ExpectedSamples(), samples);
  EXPECT_EQ(5 + kStreamBytes, storage.GetPosition());
}

TEST(OrvZDecompressBzip2Block, OutputOfAnotherSizeFails) {
  const std::vector<uint8_t> file = FileWithBlock(0, 0);
  std::vector<uint16_t> samples(kSamples + 1);
  for (const int32_t bytes : {kSamples * 2 + 2, kSamples * 2 - 2, 1}) {
    OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
    // Longer than the stream's output: libbzip2 succeeds, the block is still wrong.
    // Shorter: the output does not fit.
    EXPECT_EQ(-1, OrvZDecompressBzip2Block(&storage, kStreamBytes, samples.data(), bytes)) << bytes;
    EXPECT_EQ(kStreamBytes, storage.GetPosition()) << bytes;
  }
}

TEST(OrvZDecompressBzip2Block, ReadCutByTheEndOfTheStorageFails) {
  // The storage ends before the count asked for (some bytes came, with the end-of-data status).
  const std::vector<uint8_t> file = FileWithBlock(3, 0);
  orvtest::InstrumentedStorage storage(std::string(file.begin(), file.end()));
  storage.Seek(3, OrvZStorage::ORIGIN_START);
  std::vector<uint16_t> samples(kSamples);
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&storage, kStreamBytes + 10, samples.data(), kSamples * 2));
  EXPECT_EQ(3 + kStreamBytes, storage.GetPosition());
}

TEST(OrvZDecompressBzip2Block, DamagedOrCutStreamFails) {
  std::vector<uint8_t> file = FileWithBlock(0, 0);
  file[50] ^= 0x10;
  std::vector<uint16_t> samples(kSamples);
  OrvZStorageMemBrowse damaged(file.data(), static_cast<int32_t>(file.size()));
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&damaged, kStreamBytes, samples.data(), kSamples * 2));
  OrvZStorageMemBrowse cut(kStream, kStreamBytes);
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&cut, kStreamBytes - 4, samples.data(), kSamples * 2));
  EXPECT_EQ(kStreamBytes - 4, cut.GetPosition());
}

TEST(OrvZDecompressBzip2Block, RefusesMissingArguments) {
  OrvZStorageMemBrowse storage(kStream, kStreamBytes);
  std::vector<uint16_t> samples(kSamples);
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(nullptr, kStreamBytes, samples.data(), kSamples * 2));
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&storage, kStreamBytes, nullptr, kSamples * 2));
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&storage, 0, samples.data(), kSamples * 2));
  EXPECT_EQ(-1, OrvZDecompressBzip2Block(&storage, kStreamBytes, samples.data(), 0));
  EXPECT_EQ(0, storage.GetPosition());
}

}  // namespace
