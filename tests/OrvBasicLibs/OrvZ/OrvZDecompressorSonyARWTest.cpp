// Tests of the Sony ARW decompressor against streams written by the test-side encoder: the column
// and row order, the padded height, the one-time decode, cancel, shortage of memory, the zeroed last
// row and data that runs out.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

uint64_t Size(int32_t width, int32_t height) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(height)) << 32) | static_cast<uint32_t>(width);
}

// The decoded image of `height` rows (the last one included).
std::vector<uint16_t> Rows(OrvZDecompressorSonyARW& decoder, int width, int height) {
  std::vector<uint16_t> out;
  for (int r = 0; r < height; ++r) {
    const uint16_t* row = decoder.GetLine(r);
    if (row == nullptr) return {};
    out.insert(out.end(), row, row + width);
  }
  return out;
}

TEST(OrvZDecompressorSonyARW, FirstDifferencesGoDownTheRightmostColumnEvenRowsFirst) {
  orvztest::MsbBitWriter writer;
  writer.Put(0b111, 3);                                // +1: row 0 of the rightmost column
  writer.Put(0b1010, 4);                               // +2: row 2
  for (int i = 0; i < 100; ++i) writer.Put(0b011, 3);  // differences of 0
  const std::vector<uint8_t> stream = writer.Finish();
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(3, 16), 0, nullptr));
  EXPECT_EQ(1, decoder.GetLine(0)[2]);
  EXPECT_EQ(3, decoder.GetLine(2)[2]);
  EXPECT_EQ(3, decoder.GetLine(1)[2]);  // the odd rows follow the even ones
  EXPECT_EQ(3, decoder.GetLine(0)[1]);  // then the next column to the left
}

TEST(OrvZDecompressorSonyARW, DecodesTheEncodersImageWithThePaddedHeight) {
  const int width = 37;
  const int height = 100;
  const int padded = 112;
  const std::vector<uint16_t> values = orvztest::TestValues(2).Image(width, padded, 65536);
  const std::vector<uint8_t> stream = orvztest::EncodeSony(width, padded, values);
  std::vector<uint8_t> file(10 + stream.size(), 0xAB);
  std::copy(stream.begin(), stream.end(), file.begin() + 10);
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(width, height), 10, nullptr));
  EXPECT_EQ(padded, decoder.m_nHeight);
  // Rows 100 to 110 are decoded and stored; the last row is never stored and is zero.
  std::vector<uint16_t> expected = values;
  std::fill(expected.end() - width, expected.end(), 0);
  EXPECT_EQ(expected, Rows(decoder, width, padded));
  EXPECT_EQ(nullptr, decoder.GetLine(padded));
  EXPECT_EQ(nullptr, decoder.GetLine(-1));
  const uint16_t* row5 = decoder.GetLine(5);
  EXPECT_EQ(row5, decoder.GetLine(5));
  // A second decode keeps the published image, whose rows others may hold.
  EXPECT_EQ(0, decoder.DecodeAll());
  EXPECT_EQ(row5, decoder.GetLine(5));
}

TEST(OrvZDecompressorSonyARW, LongAndExtremeDifferencesRoundTrip) {
  // Jumps of every length up to 16 bits, and the wrap of the 16-bit sum.
  const int width = 4;
  const int padded = 16;
  std::vector<uint16_t> values(static_cast<size_t>(width) * padded);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<uint16_t>((i % 2 == 0) ? (1u << (i % 17)) - 1 : 65535 - i * 977);
  const std::vector<uint8_t> stream = orvztest::EncodeSony(width, padded, values);
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(width, padded), 0, nullptr));
  std::vector<uint16_t> expected = values;
  std::fill(expected.end() - width, expected.end(), 0);
  EXPECT_EQ(expected, Rows(decoder, width, padded));
}

TEST(OrvZDecompressorSonyARW, CancelLeavesNoRows) {
  const std::vector<uint8_t> stream(64, 0x6D);
  OrvZStorageMemBrowse storage(stream.data(), 64);
  OrvZProgress cancel;
  cancel.m_bCancel = true;
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(4, 16), 0, &cancel));
  EXPECT_EQ(1, decoder.DecodeAll());
  EXPECT_EQ(nullptr, decoder.GetLine(0));
  EXPECT_TRUE(decoder.m_bEnd.load());
}

TEST(OrvZDecompressorSonyARW, ShortageOfMemoryIsReported) {
  const std::vector<uint8_t> stream(64, 0x6D);
  OrvZStorageMemBrowse storage(stream.data(), 64);
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(64, 16), 0, nullptr));  // too large for inline storage
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(-3, decoder.DecodeAll());
    EXPECT_EQ(nullptr, decoder.GetLine(0));
  }
  EXPECT_EQ(nullptr, decoder.GetLine(0));  // the failure stays
}

TEST(OrvZDecompressorSonyARW, DataThatRunsOutLeavesNoRowsButReadAheadDoesNot) {
  const int width = 9;
  const int padded = 32;
  const std::vector<uint16_t> values = orvztest::TestValues(6).Image(width, padded, 4096);
  // The stream ends right behind the last code: the decode needs every byte and no more.
  const std::vector<uint8_t> stream = orvztest::EncodeSony(width, padded, values);
  std::vector<uint16_t> expected = values;
  std::fill(expected.end() - width, expected.end(), 0);
  for (const size_t cut : {size_t{0}, size_t{1}, stream.size() / 2, stream.size() - 1, stream.size()}) {
    const std::vector<uint8_t> bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    OrvZDecompressorSonyARW decoder;
    ASSERT_EQ(0, decoder.Open(&storage, Size(width, padded), 0, nullptr));
    if (cut == stream.size()) {
      EXPECT_EQ(expected, Rows(decoder, width, padded));
    } else {
      EXPECT_EQ(OrvZStorage::ERR_END_OF_DATA, decoder.DecodeAll()) << cut;
      for (int r = 0; r < padded; ++r) EXPECT_EQ(nullptr, decoder.GetLine(r)) << cut;
    }
  }
}

TEST(OrvZDecompressorSonyARW, OpenAndClose) {
  const std::vector<uint8_t> stream(8, 0);
  OrvZStorageMemBrowse storage(stream.data(), 8);
  OrvZDecompressorSonyARW decoder;
  EXPECT_EQ(-1, decoder.Close());
  EXPECT_EQ(nullptr, decoder.GetLine(0));
  EXPECT_EQ(-1, decoder.Open(nullptr, Size(4, 16), 0, nullptr));
  EXPECT_EQ(-1, decoder.Open(&storage, Size(0, 16), 0, nullptr));
  EXPECT_EQ(-1, decoder.Open(&storage, Size(4, -3), 0, nullptr));
  ASSERT_EQ(0, decoder.Open(&storage, Size(4, 16), 0, nullptr));
  EXPECT_EQ(-1, decoder.Open(&storage, Size(4, 16), 0, nullptr));
  EXPECT_EQ(0, decoder.Close());
  EXPECT_EQ(nullptr, decoder.GetLine(0));
  // Every decoder holds the one table of the process.
  OrvZDecompressorSonyARW other;
  ASSERT_EQ(0, other.Open(&storage, Size(4, 16), 0, nullptr));
  ASSERT_EQ(0, decoder.Open(&storage, Size(4, 16), 0, nullptr));
  EXPECT_EQ(decoder.m_pTable, other.m_pTable);
  EXPECT_NE(nullptr, decoder.m_pTable);
}

}  // namespace
