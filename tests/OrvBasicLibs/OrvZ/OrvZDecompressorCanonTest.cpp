// Tests of the Canon decompressor against streams written by the test-side encoder: the three table
// sets, rows that start inside a block, the carry of the first coefficient, byte stuffing, the
// low-bit area, windows without a code, and the end of the data reported from the first row that
// needed missing bytes.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorCanon.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/support/InstrumentedStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWithLowBits = 0x1140000;
constexpr uint32_t kWithoutLowBits = 0x1100000;

struct CanonFile {
  std::vector<uint8_t> bytes;  // starts at the data start
  std::vector<size_t> rowBytes;
  size_t blockStart = 0;
};

// Low-bit area (when any), `gap` bytes, then the blocks; the header's block offset is the gap.
CanonFile Build(int set, int width, int height, const std::vector<uint16_t>& values, bool lowBits, uint32_t gap,
                uint8_t stuffByte = 0) {
  const orvztest::CanonStream stream =
      orvztest::EncodeCanon(OrvZDecompressorCanon::s_FirstTables[set], OrvZDecompressorCanon::s_SecondTables[set],
                            width, height, values, lowBits, stuffByte);
  CanonFile file;
  file.bytes = stream.lowBits;
  file.bytes.insert(file.bytes.end(), gap, 0x11);
  file.blockStart = file.bytes.size();
  file.bytes.insert(file.bytes.end(), stream.blocks.begin(), stream.blocks.end());
  file.rowBytes = stream.rowBytes;
  return file;
}

std::vector<uint32_t> Header(uint32_t set, uint32_t gap) {
  std::vector<uint32_t> header(12, 0);
  header[0] = set;
  header[2] = gap;
  return header;
}

struct Decoded {
  std::vector<uint16_t> values;
  std::vector<int16_t> statuses;
};

Decoded Decode(OrvZStorage* storage, const std::vector<uint32_t>& header, uint32_t cameraId, int width, int height) {
  OrvZDecompressorCanon decoder;
  EXPECT_EQ(0, decoder.Open(storage, header.data(), static_cast<int32_t>(header.size()), nullptr));
  decoder.m_nCameraId = cameraId;
  Decoded out;
  std::vector<uint16_t> line(static_cast<size_t>(width));
  for (int r = 0; r < height; ++r) {
    out.statuses.push_back(decoder.GetLine(line.data(), width, height));
    out.values.insert(out.values.end(), line.begin(), line.end());
  }
  return out;
}

Decoded Decode(const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& header, uint32_t cameraId, int width,
               int height) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  return Decode(&storage, header, cameraId, width, height);
}

std::vector<uint16_t> Shifted(std::vector<uint16_t> values) {
  for (auto& v : values) v = static_cast<uint16_t>(v << 2);
  return values;
}

TEST(OrvZDecompressorCanon, FurtherTablesCodeEveryRunAndLengthOnce) {
  // 162 codes: the end of block, the run of 16 zeros, and runs 0 to 15 with 1 to 10 bits.
  std::set<int> expected = {0x00, 0xF0};
  for (int run = 0; run < 16; ++run) {
    for (int len = 1; len <= 10; ++len) expected.insert((run << 4) | len);
  }
  for (int set = 0; set < 3; ++set) {
    const uint8_t* table = OrvZDecompressorCanon::s_SecondTables[set];
    const std::set<int> symbols(table + 16, table + 16 + 162);
    EXPECT_EQ(expected, symbols) << set;
    EXPECT_EQ(255, table[178]);
    EXPECT_EQ(255, table[179]);
  }
}

struct SetCase {
  uint32_t header;  // header value 0
  int set;          // the set it selects
};

class CanonSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(CanonSets, DecodesTheEncodersStreamShiftedWithoutLowBits) {
  const SetCase c = GetParam();
  // Width 48: most rows start inside a block; two eight-row groups carry the first coefficient.
  const int width = 48;
  const int height = 16;
  const std::vector<uint16_t> values = orvztest::TestValues(c.header + 3).Image(width, height, 1024);
  const CanonFile file = Build(c.set, width, height, values, false, 0);
  const Decoded decoded = Decode(file.bytes, Header(c.header, 0), kWithoutLowBits, width, height);
  EXPECT_EQ(Shifted(values), decoded.values);
  EXPECT_EQ(std::vector<int16_t>(height, 0), decoded.statuses);
  for (const uint16_t v : decoded.values) ASSERT_EQ(0, v % 4);
}

INSTANTIATE_TEST_SUITE_P(TableSets, CanonSets,
                         ::testing::Values(SetCase{0, 0}, SetCase{1, 1}, SetCase{2, 2}, SetCase{7, 2}));

TEST(OrvZDecompressorCanon, RowStartInsideABlockResetsBothBases) {
  // Every value 512 + 3: each row's first two values code +3 from the reset bases and the rest 0.
  // A base carried over the row start would decode the second row's start as 518.
  const int width = 40;
  const std::vector<uint16_t> values(static_cast<size_t>(width) * 8, 515);
  const CanonFile file = Build(0, width, 8, values, false, 0);
  EXPECT_EQ(Shifted(values), Decode(file.bytes, Header(0, 0), kWithoutLowBits, width, 8).values);
}

TEST(OrvZDecompressorCanon, FirstCoefficientCarriesAcrossRowsAndGroups) {
  // Constant rows of a different level in each row: the first coefficients of the blocks differ only
  // through the carry, which runs on over the row and group boundaries (width 64: one block a row).
  const int width = 64;
  const int height = 24;
  std::vector<uint16_t> values;
  for (int r = 0; r < height; ++r) values.insert(values.end(), width, static_cast<uint16_t>(100 + 37 * r));
  const CanonFile file = Build(1, width, height, values, false, 0);
  EXPECT_EQ(Shifted(values), Decode(file.bytes, Header(1, 0), kWithoutLowBits, width, height).values);
}

TEST(OrvZDecompressorCanon, AnyByteAfter0xFFIsDropped) {
  // Noise of full range codes long coefficients, among them bytes 0xFF.
  const int width = 128;
  const int height = 16;
  orvztest::TestValues random(21);
  std::vector<uint16_t> values(static_cast<size_t>(width) * height);
  for (auto& v : values) v = static_cast<uint16_t>(random.Next() % 1024);
  for (const uint8_t stuff : {uint8_t{0x00}, uint8_t{0x5A}, uint8_t{0xFF}}) {
    const CanonFile file = Build(2, width, height, values, false, 0, stuff);
    const std::vector<uint8_t> marker = {0xFF, stuff};
    ASSERT_NE(file.bytes.end(), std::search(file.bytes.begin(), file.bytes.end(), marker.begin(), marker.end()));
    EXPECT_EQ(Shifted(values), Decode(file.bytes, Header(2, 0), kWithoutLowBits, width, height).values) << int{stuff};
  }
}

TEST(OrvZDecompressorCanon, LowBitsAreMergedIntoTwelveBitValues) {
  const int width = 56;
  const int height = 16;
  const std::vector<uint16_t> values = orvztest::TestValues(4).Image(width, height, 4096);
  const uint32_t gap = 20;
  const CanonFile file = Build(0, width, height, values, true, gap);
  const Decoded decoded = Decode(file.bytes, Header(0, gap), kWithLowBits, width, height);
  EXPECT_EQ(values, decoded.values);
  EXPECT_EQ(std::vector<int16_t>(height, 0), decoded.statuses);
}

TEST(OrvZDecompressorCanon, UnknownCameraLooksAtTheDataForLowBits) {
  const int width = 64;
  const int height = 8;
  std::vector<uint16_t> values = orvztest::TestValues(8).Image(width, height, 4096);
  // A low-bit byte 0xFF followed by a non-zero byte marks the low-bit area.
  std::fill(values.begin(), values.begin() + 8, uint16_t{0x203});
  const CanonFile withLow = Build(0, width, height, values, true, 0);
  EXPECT_EQ(values, Decode(withLow.bytes, Header(0, 0), 0, width, height).values);
  // Stuffed blocks alone (0xFF always followed by 0) read as a file without low bits.
  std::vector<uint16_t> tenBits = values;
  for (auto& v : tenBits) v = static_cast<uint16_t>(v >> 2);
  const CanonFile without = Build(0, width, height, tenBits, false, 0);
  EXPECT_EQ(Shifted(tenBits), Decode(without.bytes, Header(0, 0), 0, width, height).values);
}

TEST(OrvZDecompressorCanon, WindowsWithoutCodeDecodeToADefinedValue) {
  // All-ones data runs into the 16-bit windows that begin no code.
  const std::vector<uint8_t> ones(4096, 0xFF);
  const Decoded first = Decode(ones, Header(0, 0), kWithoutLowBits, 64, 16);
  const Decoded second = Decode(ones, Header(0, 0), kWithoutLowBits, 64, 16);
  EXPECT_EQ(first.values, second.values);
  EXPECT_EQ(std::vector<int16_t>(16, 0), first.statuses);
}

TEST(OrvZDecompressorCanon, EndOfDataIsReportedFromTheFirstRowThatNeededMissingBytes) {
  const int width = 48;
  const int height = 24;
  const std::vector<uint16_t> values = orvztest::TestValues(13).Image(width, height, 1024);
  const CanonFile file = Build(0, width, height, values, false, 0);
  const std::vector<size_t>& need = file.rowBytes;
  const std::vector<size_t> cuts = {0,       1,           need[0] - 1,          need[0],         need[9] - 1,
                                    need[9], need[9] + 1, need[height - 1] - 1, need[height - 1]};
  for (const size_t cut : cuts) {
    const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const Decoded decoded = Decode(bytes, Header(0, 0), kWithoutLowBits, width, height);
    for (int r = 0; r < height; ++r) {
      const bool complete = need[r] <= cut;
      EXPECT_EQ(complete ? 0 : OrvZStorage::ERR_END_OF_DATA, decoded.statuses[r]) << "cut " << cut << " row " << r;
      if (!complete) continue;
      const auto begin = static_cast<std::ptrdiff_t>(r) * width;
      EXPECT_TRUE(std::equal(decoded.values.begin() + begin, decoded.values.begin() + begin + width,
                             Shifted(values).begin() + begin))
          << "cut " << cut << " row " << r;
    }
  }
}

TEST(OrvZDecompressorCanon, ShortLowBitReadIsReportedForItsEightRows) {
  const int width = 32;
  const int height = 8;
  const std::vector<uint16_t> values = orvztest::TestValues(17).Image(width, height, 4096);
  const CanonFile file = Build(0, width, height, values, true, 0);
  orvtest::InstrumentedStorage storage(std::string(file.bytes.begin(), file.bytes.end()));
  storage.failReadsFrom = 1;  // the block read comes through, the low-bit read fails
  const Decoded decoded = Decode(&storage, Header(0, 0), kWithLowBits, width, height);
  EXPECT_EQ(std::vector<int16_t>(height, OrvZStorage::ERR_FILE), decoded.statuses);
  // The rows keep their ten bits, unshifted.
  std::vector<uint16_t> tenBits = values;
  for (auto& v : tenBits) v = static_cast<uint16_t>(v >> 2);
  EXPECT_EQ(tenBits, decoded.values);
}

TEST(OrvZDecompressorCanon, RefusesWhatItCannotDecode) {
  const std::vector<uint8_t> bytes(256, 0);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  const std::vector<uint32_t> header = Header(0, 0);
  OrvZDecompressorCanon decoder;
  uint16_t line[64];
  EXPECT_EQ(-1, decoder.GetLine(line, 64, 8));
  EXPECT_EQ(-1, decoder.Open(nullptr, header.data(), 12, nullptr));
  EXPECT_EQ(-1, decoder.Open(&storage, header.data(), 11, nullptr));
  EXPECT_EQ(0, decoder.m_nBlockStart);
  ASSERT_EQ(0, decoder.Open(&storage, header.data(), 12, nullptr));
  EXPECT_EQ(-1, decoder.GetLine(line, 60, 8));
  EXPECT_EQ(0, decoder.GetLine(line, 32, 8));
  EXPECT_EQ(-1, decoder.GetLine(line, 64, 8));  // wider than the eight-row buffer
  EXPECT_EQ(0, decoder.Close());
  EXPECT_EQ(-1, decoder.GetLine(line, 32, 8));
}

}  // namespace
