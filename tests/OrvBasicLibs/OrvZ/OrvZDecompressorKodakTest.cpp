// The Kodak decompressor: both layouts against the test-side encoder, the packed fallback, the
// 16-bit preload of short last chunks, predictors that restart per chunk and per block, the second
// row of a YCbCr pair handed out without reading, values outside the output curve, and data that
// runs out (reported from the first row that needed it, never before).
#include "OrvBasicLibs/OrvZ/OrvZDecompressorKodak.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int16_t kEnd = static_cast<int16_t>(OrvZStorage::ERR_END_OF_DATA);

uint64_t Size(int width, int height) { return (static_cast<uint64_t>(height) << 32) | static_cast<uint32_t>(width); }

// Rows of `width` random predicted values below 4096.
std::vector<std::vector<int32_t>> CfaRows(int width, int height, uint32_t seed) {
  const std::vector<uint16_t> image = orvztest::TestValues(seed).Image(width, height, 4096);
  std::vector<std::vector<int32_t>> rows;
  for (int r = 0; r < height; ++r) {
    rows.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(r) * width,
                      image.begin() + static_cast<std::ptrdiff_t>(r + 1) * width);
  }
  return rows;
}

// Decodes `height` rows of kind 32803; the statuses go to *statuses.
std::vector<std::vector<uint16_t>> DecodeCfa(const std::vector<uint8_t>& bytes, int width, int height,
                                             std::vector<int16_t>* statuses, bool bigEndian = true) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZDecompressorKodak decoder;
  EXPECT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_CFA, Size(width, height), bigEndian));
  std::vector<std::vector<uint16_t>> rows;
  for (int r = 0; r < height; ++r) {
    std::vector<uint16_t> line(static_cast<size_t>(width));
    statuses->push_back(decoder.GetLine(line.data()));
    rows.push_back(line);
  }
  return rows;
}

std::vector<uint16_t> AsValues(const std::vector<int32_t>& row) {
  return std::vector<uint16_t>(row.begin(), row.end());
}

TEST(OrvZDecompressorKodak, CfaRowsOfEveryChunkShapeReadBack) {
  // Last chunks of 4, 12, 20 ... values start with the 16-bit preload; others do not.
  for (const int width : {1, 3, 4, 8, 12, 16, 20, 255, 256, 257, 260, 264, 268, 300, 513}) {
    const auto rows = CfaRows(width, 3, static_cast<uint32_t>(width));
    orvztest::KodakCfaEncoder encoder;
    for (const auto& row : rows) encoder.Row(row);
    std::vector<int16_t> statuses;
    const auto decoded = DecodeCfa(encoder.Finish().bytes, width, 3, &statuses);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(0, statuses[r]) << "width " << width << " row " << r;
      EXPECT_EQ(AsValues(rows[r]), decoded[r]) << "width " << width << " row " << r;
    }
  }
}

TEST(OrvZDecompressorKodak, OnlyLastChunksOfFourModuloEightValuesPreloadSixteenBits) {
  // Chunks of 4 modulo 8 values (only a last chunk can be one) preload 16 bits. All lengths 0: no
  // value needs a bit, so what a row consumes is its length bytes and the preload.
  struct Case {
    int width;
    int32_t consumed;
  };
  for (const Case c : {Case{4, 4}, Case{8, 4}, Case{12, 8}, Case{16, 8}, Case{20, 12}, Case{256, 128}, Case{260, 132},
                       Case{264, 132}, Case{268, 136}}) {
    const std::vector<uint8_t> zeros(1024, 0);
    OrvZStorageMemBrowse storage(zeros.data(), static_cast<int32_t>(zeros.size()));
    OrvZDecompressorKodak decoder;
    ASSERT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_CFA, Size(c.width, 1), true));
    std::vector<uint16_t> line(static_cast<size_t>(c.width), 1);
    ASSERT_EQ(0, decoder.GetLine(line.data()));
    EXPECT_EQ(std::vector<uint16_t>(static_cast<size_t>(c.width), 0), line);
    decoder.Close();
    EXPECT_EQ(c.consumed, storage.GetPosition()) << "width " << c.width;
  }
}

TEST(OrvZDecompressorKodak, CfaPredictorsStartAtZeroInEveryChunk) {
  // A flat row: each chunk codes 1000 and 1000 once, then only zero differences.
  const std::vector<int32_t> row(600, 1000);
  orvztest::KodakCfaEncoder encoder;
  encoder.Row(row);
  encoder.Row(row);
  const std::vector<uint8_t> bytes = encoder.Finish().bytes;
  // The first length byte of the second chunk (behind 128 length bytes and the two words of the first chunk's two
  // 10-bit differences) announces two 10-bit values again.
  ASSERT_EQ(0xAA, bytes[0]);
  ASSERT_EQ(0xAA, bytes[128 + 4]);
  std::vector<int16_t> statuses;
  const auto decoded = DecodeCfa(bytes, 600, 2, &statuses);
  EXPECT_EQ(std::vector<int16_t>({0, 0}), statuses);
  EXPECT_EQ(AsValues(row), decoded[0]);
  EXPECT_EQ(AsValues(row), decoded[1]);
}

TEST(OrvZDecompressorKodak, ChunksWithALengthAboveTwelveAreReadPackedFromTheirFirstLengthByte) {
  struct Case {
    const char* name;
    int width;
    std::vector<int> packed;
    int32_t first;  // the first value of every packed chunk: its top nibble is the announcing length
    bool bigEndian;
  };
  const std::vector<Case> cases = {
      {"nibble13", 20, {0}, 0xD12, true},
      {"nibble14", 20, {0}, 0xE00, true},
      {"nibble15", 20, {0}, 0xFFF, true},
      {"littleEndianWords", 20, {0}, 0xD77, false},
      {"middleChunk", 600, {1}, 0xE01, true},
      {"shortLastChunk", 515, {2}, 0xF00, true},
      {"shortLastChunkLittleEndian", 519, {2}, 0xD55, false},
      {"twoOfThree", 700, {0, 2}, 0xD00, true},
  };
  for (const Case& c : cases) {
    auto rows = CfaRows(c.width, 2, 17);
    for (auto& row : rows) {
      for (const int chunk : c.packed) row[static_cast<size_t>(chunk) * 256] = c.first;
    }
    orvztest::KodakCfaEncoder encoder(c.bigEndian);
    for (const auto& row : rows) encoder.Row(row, c.packed);
    std::vector<int16_t> statuses;
    const auto decoded = DecodeCfa(encoder.Finish().bytes, c.width, 2, &statuses, c.bigEndian);
    EXPECT_EQ(std::vector<int16_t>({0, 0}), statuses) << c.name;
    EXPECT_EQ(AsValues(rows[0]), decoded[0]) << c.name;
    EXPECT_EQ(AsValues(rows[1]), decoded[1]) << c.name;
  }
}

TEST(OrvZDecompressorKodak, PackedValuesPassThroughTheCurve) {
  const std::vector<int32_t> row = {0xD00, 1, 2, 3, 4, 5, 6, 7};
  orvztest::KodakCfaEncoder encoder;
  encoder.Row(row, {0});
  const std::vector<uint8_t> bytes = encoder.Finish().bytes;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZDecompressorKodak decoder;
  ASSERT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_CFA, Size(8, 1), true));
  for (int v = 0; v < 4096; ++v) decoder.m_OutCurve.m_pData[v] = static_cast<uint16_t>(v * 3);
  std::vector<uint16_t> line(8);
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_EQ(std::vector<uint16_t>({0xD00 * 3, 3, 6, 9, 12, 15, 18, 21}), line);
}

TEST(OrvZDecompressorKodak, PredictedValuesOutsideTheCurveAreClampedIntoIt) {
  // Predictions below 0 and at or beyond the curve's end, with the curve of Open and with a shorter
  // curve put in by the caller.
  const std::vector<int32_t> row = {-5, 4095, -3000, 6095, 99, 3000, 0, 150, -1, 7};
  orvztest::KodakCfaEncoder encoder;
  encoder.Row(row);
  encoder.Row(row);
  const std::vector<uint8_t> bytes = encoder.Finish().bytes;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZDecompressorKodak decoder;
  ASSERT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_CFA, Size(10, 2), true));
  std::vector<uint16_t> line(10);
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_EQ(std::vector<uint16_t>({0, 4095, 0, 4095, 99, 3000, 0, 150, 0, 7}), line);

  ASSERT_NE(nullptr, decoder.m_OutCurve.Create(100));
  for (int v = 0; v < 100; ++v) decoder.m_OutCurve.m_pData[v] = static_cast<uint16_t>(1000 + v);
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_EQ(std::vector<uint16_t>({1000, 1099, 1000, 1099, 1099, 1099, 1000, 1099, 1000, 1007}), line);
}

// ---- Kind 6 ----

struct YccImage {
  int evenWidth;
  int height;  // even
  std::vector<int32_t> y, cb, cr;

  KodakYCbCr48 Pixel(int row, int column) const {
    const size_t chroma = static_cast<size_t>(row / 2) * (evenWidth / 2) + column / 2;
    return {static_cast<int16_t>(y[static_cast<size_t>(row) * evenWidth + column]), static_cast<int16_t>(cb[chroma]),
            static_cast<int16_t>(cr[chroma])};
  }
};

YccImage RandomYcc(int evenWidth, int height, uint32_t seed) {
  YccImage image{evenWidth, height, {}, {}, {}};
  orvztest::TestValues random(seed);
  for (int i = 0; i < evenWidth * height; ++i) image.y.push_back(static_cast<int32_t>(random.Next() % 16000) - 1000);
  for (int i = 0; i < evenWidth * height / 4; ++i) {
    image.cb.push_back(static_cast<int32_t>(random.Next() % 8000) - 4000);
    image.cr.push_back(static_cast<int32_t>(random.Next() % 600) - 300);
  }
  return image;
}

bool Same(const KodakYCbCr48& a, const KodakYCbCr48& b) { return a.Y == b.Y && a.Cb == b.Cb && a.Cr == b.Cr; }

// Decodes `rows` rows of kind 6 of width `width` from a storage whose data begins at `base`.
void ExpectYccDecodes(const YccImage& image, int width, int rows, size_t base, const std::string& name) {
  const orvztest::KodakStream stream =
      orvztest::EncodeKodakYCbCr(image.evenWidth, image.height, image.y, image.cb, image.cr, base);
  std::vector<uint8_t> bytes(base, 0x5A);
  bytes.insert(bytes.end(), stream.bytes.begin(), stream.bytes.end());
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(0, storage.Seek(static_cast<int32_t>(base), OrvZStorage::ORIGIN_START));
  OrvZDecompressorKodak decoder;
  ASSERT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_YCBCR, Size(width, rows), false)) << name;
  std::vector<KodakYCbCr48> line(static_cast<size_t>(width) + 1, KodakYCbCr48{-7, -7, -7});
  for (int r = 0; r < rows; ++r) {
    ASSERT_EQ(0, decoder.GetLine(line.data())) << name << " row " << r;
    for (int x = 0; x < width; ++x) {
      ASSERT_TRUE(Same(image.Pixel(r, x), line[static_cast<size_t>(x)])) << name << " row " << r << " column " << x;
    }
    // Nothing is written beside the row, also for an odd width.
    ASSERT_TRUE(Same(KodakYCbCr48{-7, -7, -7}, line[static_cast<size_t>(width)])) << name;
  }
  EXPECT_EQ(-1, decoder.GetLine(line.data())) << name;
}

TEST(OrvZDecompressorKodak, YCbCrPairsReadBackForEveryWidthAndStart) {
  for (const int width : {1, 2, 3, 127, 128, 129, 130, 255, 256, 257, 300}) {
    const int evenWidth = width + (width & 1);
    const YccImage image = RandomYcc(evenWidth, 4, static_cast<uint32_t>(width));
    for (const size_t base : {0, 1, 2, 3}) {
      const std::string name = "width " + std::to_string(width) + " base " + std::to_string(base);
      ExpectYccDecodes(image, width, 4, base, name);
      // An odd height: the last pair's second row is never asked for.
      ExpectYccDecodes(image, width, 3, base, name + " three rows");
    }
  }
}

TEST(OrvZDecompressorKodak, YCbCrPredictorsStartAtZeroInEveryBlockOf128Columns) {
  YccImage image{300, 2, std::vector<int32_t>(600, 500), std::vector<int32_t>(150, 10), std::vector<int32_t>(150, -10)};
  const orvztest::KodakStream stream = orvztest::EncodeKodakYCbCr(300, 2, image.y, image.cb, image.cr);
  // Every block starts with the lengths 9 (500), 0, 9, 0, 4 (10), 4 (-10): blocks of 192 length
  // bytes and one 32-bit word of bits, the last block behind them at 392.
  for (const size_t block : {size_t{0}, size_t{196}, size_t{392}}) {
    ASSERT_EQ(0x09, stream.bytes[block]) << block;
    ASSERT_EQ(0x09, stream.bytes[block + 1]) << block;
    ASSERT_EQ(0x44, stream.bytes[block + 2]) << block;
  }
  ExpectYccDecodes(image, 300, 2, 0, "flat");
}

TEST(OrvZDecompressorKodak, TheSecondRowOfAPairComesWithoutReading) {
  const YccImage image = RandomYcc(130, 4, 5);
  const orvztest::KodakStream stream = orvztest::EncodeKodakYCbCr(130, 4, image.y, image.cb, image.cr);
  OrvZStorageMemBrowse storage(stream.bytes.data(), static_cast<int32_t>(stream.bytes.size()));
  OrvZDecompressorKodak decoder;
  ASSERT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_YCBCR, Size(130, 4), false));
  auto* reader = static_cast<OrvZDecompressorKodak::OrvZDCKodakReader*>(decoder.m_Reader.m_pContents.load());
  ASSERT_NE(nullptr, reader);
  std::vector<KodakYCbCr48> line(130);
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  const int32_t afterPair = reader->GetPosition();
  EXPECT_GT(afterPair, 0);
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_EQ(afterPair, reader->GetPosition());
  for (int x = 0; x < 130; ++x) EXPECT_TRUE(Same(image.Pixel(1, x), line[static_cast<size_t>(x)])) << x;
  ASSERT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_GT(reader->GetPosition(), afterPair);
}

// ---- Data that runs out ----

// Every row before the first one whose needed bytes pass `cut` decodes as in the full stream; from
// that row on every row answers the end of the data.
template <class Decode>
void ExpectCutsReportedFromTheFirstRowInNeed(const std::vector<size_t>& rowBytes, size_t total, Decode decode) {
  std::vector<size_t> cuts = {0, 1, total - 1};
  for (const size_t need : rowBytes) {
    for (const size_t cut : {need - 1, need, need + 1}) cuts.push_back(cut);
  }
  for (const size_t cut : cuts) {
    if (cut > total) continue;
    size_t firstBad = rowBytes.size();
    for (size_t r = 0; r < rowBytes.size(); ++r) {
      if (rowBytes[r] > cut) {
        firstBad = r;
        break;
      }
    }
    const std::vector<int16_t> statuses = decode(cut);
    for (size_t r = 0; r < statuses.size(); ++r) {
      EXPECT_EQ(r < firstBad ? 0 : kEnd, statuses[r]) << "cut at " << cut << " of " << total << ", row " << r;
    }
  }
}

TEST(OrvZDecompressorKodak, CfaDataThatRunsOutIsReportedFromTheFirstRowThatNeededIt) {
  // Rows with coded chunks (also short ones with the preload) and a packed chunk.
  for (const int width : {12, 260, 530}) {
    auto rows = CfaRows(width, 6, static_cast<uint32_t>(width) + 3);
    const std::vector<int> packed = width == 530 ? std::vector<int>{1} : std::vector<int>{};
    orvztest::KodakCfaEncoder encoder;
    for (auto& row : rows) {
      if (!packed.empty()) row[256] = 0xE00;
      encoder.Row(row, packed);
    }
    const orvztest::KodakStream stream = encoder.Finish();
    ExpectCutsReportedFromTheFirstRowInNeed(stream.rowBytes, stream.bytes.size(), [&](size_t cut) {
      const std::vector<uint8_t> bytes(stream.bytes.begin(), stream.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      std::vector<int16_t> statuses;
      const auto decoded = DecodeCfa(bytes, width, 6, &statuses);
      for (size_t r = 0; r < statuses.size() && statuses[r] == 0; ++r) {
        EXPECT_EQ(AsValues(rows[r]), decoded[r]) << "width " << width << " cut " << cut << " row " << r;
      }
      return statuses;
    });
  }
}

TEST(OrvZDecompressorKodak, YCbCrDataThatRunsOutIsReportedFromTheFirstPairThatNeededIt) {
  for (const int width : {5, 200}) {
    const int evenWidth = width + (width & 1);
    const YccImage image = RandomYcc(evenWidth, 6, 40 + static_cast<uint32_t>(width));
    const orvztest::KodakStream stream = orvztest::EncodeKodakYCbCr(evenWidth, 6, image.y, image.cb, image.cr);
    ExpectCutsReportedFromTheFirstRowInNeed(stream.rowBytes, stream.bytes.size(), [&](size_t cut) {
      const std::vector<uint8_t> bytes(stream.bytes.begin(), stream.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
      OrvZDecompressorKodak decoder;
      EXPECT_EQ(0, decoder.Open(&storage, 0, OrvZDecompressorKodak::KIND_YCBCR, Size(width, 6), false));
      std::vector<int16_t> statuses;
      std::vector<KodakYCbCr48> line(static_cast<size_t>(width));
      for (int r = 0; r < 6; ++r) {
        statuses.push_back(decoder.GetLine(line.data()));
        if (statuses.back() != 0) continue;
        for (int x = 0; x < width; ++x) {
          EXPECT_TRUE(Same(image.Pixel(r, x), line[static_cast<size_t>(x)])) << "cut " << cut << " row " << r;
        }
      }
      return statuses;
    });
  }
}

// ---- Opening and closing ----

TEST(OrvZDecompressorKodak, OpenRefusesWhatItCannotDecode) {
  const std::vector<uint8_t> zeros(64, 0);
  OrvZStorageMemBrowse storage(zeros.data(), static_cast<int32_t>(zeros.size()));
  struct Case {
    int32_t kind;
    uint64_t size;
  };
  for (const Case c : {Case{2, Size(4, 4)}, Case{1, Size(4, 4)}, Case{32769, Size(4, 4)}, Case{6, Size(0, 4)},
                       Case{32803, Size(4, 0)}, Case{32803, Size(-4, 4)}, Case{6, Size(4, -1)}}) {
    OrvZDecompressorKodak decoder;
    EXPECT_EQ(-1, decoder.Open(&storage, 0, c.kind, c.size, true)) << c.kind;
    EXPECT_FALSE(decoder.m_bOpen);
    std::vector<uint16_t> line(8);
    EXPECT_EQ(-1, decoder.GetLine(line.data()));
  }
  OrvZDecompressorKodak decoder;
  EXPECT_EQ(-1, decoder.Open(nullptr, 0, 32803, Size(4, 4), true));
  // Kind 2 is refused after the reader was made.
  EXPECT_EQ(-1, decoder.Open(&storage, 0, 2, Size(4, 4), true));
  EXPECT_NE(nullptr, decoder.m_Reader.m_pContents.load());
  EXPECT_EQ(0, decoder.Open(&storage, 77, 32803, Size(4, 1), true));
  EXPECT_EQ(77, decoder.m_nValue);
  EXPECT_EQ(-1, decoder.Open(&storage, 0, 32803, Size(4, 1), true));
  std::vector<uint16_t> line(4);
  EXPECT_EQ(0, decoder.GetLine(line.data()));
  EXPECT_EQ(1, decoder.m_nLinesDone);
  // After the last row: -1 without reading.
  auto* reader = static_cast<OrvZDecompressorKodak::OrvZDCKodakReader*>(decoder.m_Reader.m_pContents.load());
  const int32_t position = reader->GetPosition();
  EXPECT_EQ(-1, decoder.GetLine(line.data()));
  EXPECT_EQ(position, reader->GetPosition());
  EXPECT_EQ(-1, decoder.Close());
  EXPECT_FALSE(decoder.m_bOpen);
  EXPECT_EQ(nullptr, decoder.m_Reader.m_pContents.load());
  EXPECT_EQ(-1, decoder.GetLine(line.data()));
  // Open again after Close.
  EXPECT_EQ(0, decoder.Open(&storage, 0, 6, Size(3, 2), true));
  EXPECT_EQ(4, decoder.m_nEvenWidth);
}

}  // namespace
