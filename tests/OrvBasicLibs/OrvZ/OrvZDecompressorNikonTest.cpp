// Tests of the Nikon decompressor against streams written by the test-side encoder: every code
// table, the split row, the predictor pairs, the curve and the output shift, and the end of the
// data reported from the first row that needed missing bits.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorNikon.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/support/InstrumentedStorage.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using orvztest::NikonEncoder;

using Rows = std::vector<std::vector<int32_t>>;

// Rows of target values built from differences by the coding's prediction rule: the first two
// values of a row from the same columns two rows up (start values before that), the others from two
// columns to the left.
Rows RowsFromDiffs(int height, int width, const std::vector<int32_t>& diffs, const int32_t* start = nullptr) {
  int32_t vpred[4] = {0, 0, 0, 0};
  if (start != nullptr) std::copy(start, start + 4, vpred);
  Rows rows;
  size_t next = 0;
  for (int r = 0; r < height; ++r) {
    std::vector<int32_t> row(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
      const int32_t d = diffs[next++ % diffs.size()];
      if (i < 2) {
        vpred[(r & 1) * 2 + i] += d;
        row[i] = vpred[(r & 1) * 2 + i];
      } else {
        row[i] = row[i - 2] + d;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<uint8_t> Encode(const Rows& rows, int table, int splitRow = INT_MAX, int splitTable = -1,
                            const int32_t* start = nullptr, NikonEncoder* keep = nullptr) {
  NikonEncoder encoder(table, splitRow, splitTable, start);
  for (const auto& row : rows) encoder.Row(row);
  if (keep != nullptr) *keep = encoder;
  return encoder.Finish();
}

// Decodes rows.size() rows of the stream; the statuses go to *statuses when given.
Rows Decode(const std::vector<uint8_t>& stream, size_t height, size_t width, int table,
            const _NikonDecodeParam* param = nullptr, std::vector<int16_t>* statuses = nullptr) {
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorNikon decoder;
  EXPECT_EQ(0, decoder.Open(&storage, param, table));
  Rows rows;
  for (size_t r = 0; r < height; ++r) {
    std::vector<int16_t> line(width);
    const int16_t status = decoder.DecodeLine(line.data(), static_cast<int32_t>(width));
    if (statuses != nullptr) statuses->push_back(status);
    rows.emplace_back(line.begin(), line.end());
  }
  decoder.Close();
  return rows;
}

// What the decoder delivers for predicted values without a curve.
Rows Output(const Rows& values, int shift) {
  Rows out = values;
  for (auto& row : out) {
    for (auto& v : row) v = static_cast<int16_t>(static_cast<uint32_t>(std::max(v, 0)) << shift);
  }
  return out;
}

std::vector<int32_t> RandomDiffs(int bits, uint32_t seed, size_t n) {
  orvztest::TestValues random(seed);
  std::vector<int32_t> diffs(n);
  const int32_t limit = (1 << bits) - 1;
  for (auto& d : diffs) d = static_cast<int32_t>(random.Next() % (2 * limit + 1)) - limit;
  return diffs;
}

struct TableCase {
  int table;
  int bits;
  int shift;
};

class NikonTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(NikonTables, DecodesTheEncodersStreamWithTheTablesShift) {
  const TableCase c = GetParam();
  // Differences of every length the table codes, including the largest.
  std::vector<int32_t> diffs = RandomDiffs(c.bits, static_cast<uint32_t>(c.table) + 1, 997);
  diffs.push_back((1 << c.bits) - 1);
  diffs.push_back(-((1 << c.bits) - 1));
  diffs.push_back(0);
  const Rows values = RowsFromDiffs(6, 50, diffs);
  const std::vector<uint8_t> stream = Encode(values, c.table);
  EXPECT_EQ(Output(values, c.shift), Decode(stream, 6, 50, c.table));
}

INSTANTIATE_TEST_SUITE_P(PlainTables, NikonTables,
                         ::testing::Values(TableCase{0, 12, 2}, TableCase{1, 12, 0}, TableCase{2, 14, 0},
                                           TableCase{3, 14, 0}));

struct SplitCase {
  int table;
  int splitTable;
  std::vector<int32_t> splitDiffs;  // differences the split table codes (some only with a shift)
};

class NikonSplitTables : public ::testing::TestWithParam<SplitCase> {};

TEST_P(NikonSplitTables, SwitchAtTheSplitRowKeepsThePredictors) {
  const SplitCase& c = GetParam();
  const int split = 3;
  const Rows before = RowsFromDiffs(split, 40, RandomDiffs(5, 7, 101));
  // The split rows continue from the predictors of the rows before.
  int32_t start[4] = {before[split - 1][0], before[split - 1][1], before[split - 2][0], before[split - 2][1]};
  if (split % 2 == 1) {
    std::swap(start[0], start[2]);
    std::swap(start[1], start[3]);
  }
  const Rows after = RowsFromDiffs(4, 40, c.splitDiffs, start);
  Rows all = before;
  for (const auto& row : after) all.push_back(row);
  const std::vector<uint8_t> stream = Encode(all, c.table, split, c.splitTable);
  _NikonDecodeParam param;
  param.m_nSplit = split;
  EXPECT_EQ(Output(all, c.table == 0 ? 2 : 0), Decode(stream, all.size(), 40, c.table, &param));
}

INSTANTIATE_TEST_SUITE_P(
    SplitTables, NikonSplitTables,
    ::testing::Values(SplitCase{0, 4, {0, 1, -1, 5, -20, 31, -31, 102, -102, 260, -300, 528, -1008, 1500, -3000, 7}},
                      SplitCase{2, 5, {0, 1, -7, 100, 255, 258, -510, 516, 1032, 2064, 8000, -12000, -3, 2}}));

TEST(OrvZDecompressorNikon, RowsOfOneParityShareTheirVerticalPredictors) {
  const int32_t start[4] = {100, 200, 300, 400};
  // All differences 0, except +5 at the first value of row 0 and -7 at the second of row 1.
  Rows values = {{105, 200, 105, 200}, {300, 393, 300, 393}, {105, 200, 105, 200}, {300, 393, 300, 393}};
  const std::vector<uint8_t> stream = Encode(values, 1, INT_MAX, -1, start);
  _NikonDecodeParam param;
  std::copy(start, start + 4, param.m_nStart);
  param.m_bValid = true;  // with an empty curve: no curve
  EXPECT_EQ(values, Decode(stream, 4, 4, 1, &param));
}

TEST(OrvZDecompressorNikon, CurveTakesItsLastEntryAboveItsLengthAndNegativeValuesGiveZero) {
  const Rows values = {{-5, 3, 10, 5000, 9, 0}};
  const std::vector<uint8_t> stream = Encode(values, 3);
  _NikonDecodeParam param;
  param.m_bValid = true;
  ASSERT_NE(nullptr, param.m_Curve.Create(10));
  for (int i = 0; i < 10; ++i) param.m_Curve.m_pData[i] = static_cast<uint16_t>(1000 + i);
  EXPECT_EQ((Rows{{1000, 1003, 1009, 1009, 1009, 1000}}), Decode(stream, 1, 6, 3, &param));
  // The curve's used count is its length.
  param.m_Curve.m_lUsedCount = 4;
  EXPECT_EQ((Rows{{1000, 1003, 1003, 1003, 1003, 1000}}), Decode(stream, 1, 6, 3, &param));
  // Without a curve a negative value is 0.
  EXPECT_EQ((Rows{{0, 3, 10, 5000, 9, 0}}), Decode(stream, 1, 6, 3));
}

TEST(OrvZDecompressorNikon, EmptyRowDecodesNothingButCountsTowardsTheSplit) {
  // Row 0 is empty; row 1 is the split row and holds a difference only the split table codes.
  NikonEncoder encoder(0, 1, 4);
  encoder.Row({});
  encoder.Row({260, -300, 264});
  const std::vector<uint8_t> stream = encoder.Finish();
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorNikon decoder;
  _NikonDecodeParam param;
  param.m_nSplit = 1;
  ASSERT_EQ(0, decoder.Open(&storage, &param, 0));
  int16_t line[3] = {-1, -1, -1};
  EXPECT_EQ(0, decoder.DecodeLine(line, 0));
  EXPECT_EQ(-1, line[0]);
  ASSERT_EQ(0, decoder.DecodeLine(line, 3));
  EXPECT_EQ(260 * 4, line[0]);
  EXPECT_EQ(0, line[1]);  // -300 is raised to 0
  EXPECT_EQ(264 * 4, line[2]);
}

TEST(OrvZDecompressorNikon, SplitRowOfZeroNegativeOrIntMaxMeansNoSplit) {
  const Rows values = RowsFromDiffs(4, 16, RandomDiffs(12, 3, 64));
  const std::vector<uint8_t> stream = Encode(values, 0);
  for (const int32_t split : {0, -1, INT_MIN, INT_MAX}) {
    _NikonDecodeParam param;
    param.m_nSplit = split;
    EXPECT_EQ(Output(values, 2), Decode(stream, 4, 16, 0, &param)) << split;
  }
}

TEST(OrvZDecompressorNikon, RefusesWhatItCannotDecode) {
  OrvZDecompressorNikon decoder;
  int16_t line[4];
  EXPECT_EQ(-1, decoder.Open(nullptr, nullptr, 0));
  EXPECT_EQ(-1, decoder.DecodeLine(line, 4));
  const uint8_t bytes[4] = {};
  OrvZStorageMemBrowse storage(bytes, 4);
  EXPECT_EQ(-1, decoder.Open(&storage, nullptr, 4));
  EXPECT_EQ(-1, decoder.Open(&storage, nullptr, -1));
  ASSERT_EQ(0, decoder.Open(&storage, nullptr, 0));
  EXPECT_EQ(0, decoder.Close());
  EXPECT_EQ(-1, decoder.DecodeLine(line, 4));
}

TEST(OrvZDecompressorNikon, SecondOpenStartsOverAndReleasesTheFirstTree) {
  const Rows first = RowsFromDiffs(3, 8, RandomDiffs(12, 11, 24));
  const Rows second = RowsFromDiffs(3, 8, RandomDiffs(14, 12, 24));
  const std::vector<uint8_t> a = Encode(first, 1);
  const std::vector<uint8_t> b = Encode(second, 3);
  OrvZStorageMemBrowse sa(a.data(), static_cast<int32_t>(a.size()));
  OrvZStorageMemBrowse sb(b.data(), static_cast<int32_t>(b.size()));
  OrvZDecompressorNikon decoder;
  _NikonDecodeParam param;
  param.m_nSplit = 1;
  ASSERT_EQ(0, decoder.Open(&sa, &param, 1));
  std::vector<int16_t> line(8);
  ASSERT_EQ(0, decoder.DecodeLine(line.data(), 8));
  // Opened again without Close (the leak check of the sanitizer build watches the first tree).
  ASSERT_EQ(0, decoder.Open(&sb, nullptr, 3));
  for (const auto& row : Output(second, 0)) {
    ASSERT_EQ(0, decoder.DecodeLine(line.data(), 8));
    EXPECT_EQ(row, std::vector<int32_t>(line.begin(), line.end()));
  }
}

TEST(OrvZDecompressorNikon, EndOfDataIsReportedFromTheFirstRowThatNeededMissingBits) {
  const int height = 10;
  const int width = 30;
  const Rows values = RowsFromDiffs(height, width, RandomDiffs(12, 5, 300));
  NikonEncoder encoder(1);
  for (const auto& row : values) encoder.Row(row);
  const std::vector<uint8_t> full = encoder.Finish();
  const std::vector<size_t>& need = encoder.rowBytes;
  const Rows expected = Output(values, 0);
  // The stream cut exactly behind the last code still decodes whole: bytes read ahead do not count.
  std::vector<size_t> cuts = {0,       1,           need[0] - 1,          need[0],         need[3] - 1,
                              need[3], need[3] + 1, need[height - 1] - 1, need[height - 1]};
  for (const size_t cut : cuts) {
    const std::vector<uint8_t> stream(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<int16_t> statuses;
    const Rows rows = Decode(stream, height, width, 1, nullptr, &statuses);
    for (int r = 0; r < height; ++r) {
      const bool complete = need[r] <= cut;
      EXPECT_EQ(complete ? 0 : OrvZStorage::ERR_END_OF_DATA, statuses[r]) << "cut " << cut << " row " << r;
      if (complete) {
        EXPECT_EQ(expected[r], rows[r]) << "cut " << cut << " row " << r;
      }
    }
  }
}

TEST(OrvZDecompressorNikon, StorageErrorIsReportedWhenTheBitsAreNeeded) {
  const Rows values = RowsFromDiffs(2, 8, RandomDiffs(12, 9, 16));
  const std::vector<uint8_t> stream = Encode(values, 1);
  orvtest::InstrumentedStorage storage(std::string(stream.begin(), stream.end()));
  storage.failReadsFrom = 0;
  OrvZDecompressorNikon decoder;
  ASSERT_EQ(0, decoder.Open(&storage, nullptr, 1));
  std::vector<int16_t> line(8);
  EXPECT_EQ(OrvZStorage::ERR_FILE, decoder.DecodeLine(line.data(), 8));
  EXPECT_EQ(OrvZStorage::ERR_FILE, decoder.DecodeLine(line.data(), 8));
}

}  // namespace
