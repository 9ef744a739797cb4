#include "OrvBasicLibs/OrvZ/OrvZHuffman.h"

#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"
#include "OrvBasicLibs/OrvZ/OrvZHuffmanChunk.h"
#include "OrvBasicLibs/OrvZ/OrvZHuffmanReader.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(OrvZStorageMemoryWrite& storage) {
  return Bytes(storage.GetData(), storage.GetData() + storage.GetSize());
}

Bytes Encode(const Bytes& data, int32_t interval) {
  OrvZStorageMemBrowse source(data.data(), static_cast<int32_t>(data.size()));
  OrvZStorageMemoryWrite output;
  OrvZHuffman coder;
  EXPECT_EQ(coder.EncodeStorage(&source, &output, interval, true), 0);
  EXPECT_EQ(source.GetPosition(), static_cast<int32_t>(data.size()));
  return Contents(output);
}

// Data whose byte values follow a skewed distribution, so that coding pays.
Bytes SkewedData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::geometric_distribution<int> value(0.3);
  Bytes data(size);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(value(random));
  return data;
}

Bytes RandomData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data(size);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
  return data;
}

// Writes `data` as one chunk and answers the bytes of `output`.
Bytes WriteChunk(const Bytes& data, bool always, int32_t interval, int32_t kind, int32_t parameter, bool header,
                 int32_t* status = nullptr) {
  OrvZStorageMemBrowse source(data.data(), static_cast<int32_t>(data.size()));
  OrvZStorageMemoryWrite output;
  const int32_t result = OrvZHuffmanWriteChunk(&source, &output, always, interval, kind, parameter, header);
  if (status != nullptr) {
    *status = result;
  } else {
    EXPECT_EQ(result, 0);
  }
  return Contents(output);
}

struct ReadResult {
  int32_t status;
  Bytes data;
  int32_t parameter;
  uint8_t byteOrder;
  int32_t position;  // of the source afterwards
};

ReadResult ReadChunk(const Bytes& stored, int32_t kind, int32_t parameter, bool header, int32_t start = 0,
                     uint8_t byteOrder = 0) {
  OrvZStorageMemBrowse source(stored.data(), static_cast<int32_t>(stored.size()));
  source.Seek(start, OrvZStorage::ORIGIN_START);
  OrvZStorageMemoryWrite output;
  ReadResult result{0, {}, -99, byteOrder, 0};
  result.status = OrvZHuffmanReadChunk(&source, &output, kind, parameter, &result.byteOrder, &result.parameter, header);
  if (output.GetSize() > 0) result.data = Contents(output);
  result.position = source.GetPosition();
  return result;
}

void PutInt32(Bytes& bytes, size_t at, int32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// A storage that refuses every write after the first `allowed` bytes.
class LimitedStorage : public OrvZStorageMemoryWrite {
 public:
  explicit LimitedStorage(int32_t allowed) : m_lAllowed(allowed) {}
  int32_t Write(const void* data, int32_t* length) override {
    if (GetSize() + *length > m_lAllowed) {
      *length = 0;
      return ERR_WRITE_STOPPED;
    }
    return OrvZStorageMemoryWrite::Write(data, length);
  }

 private:
  int32_t m_lAllowed;
};

// Checks the sibling property and the links of the tree.
void ExpectSoundTree(const OrvZHuffman& coder) {
  const OrvZHuffman::_NODE* nodes = coder.GetNodes();
  const int32_t used = coder.GetNextFreeNode();
  EXPECT_EQ(nodes[0].parent, -1);
  for (int32_t i = 1; i < used; ++i) EXPECT_LE(nodes[i].weight, nodes[i - 1].weight) << i;
  for (int32_t i = 0; i < used; ++i) {
    if (nodes[i].childIsLeaf) {
      EXPECT_EQ(coder.GetLeaf(nodes[i].child), i);
    } else {
      EXPECT_EQ(nodes[i].child % 2, 1) << i;
      EXPECT_EQ(nodes[nodes[i].child].parent, i);
      EXPECT_EQ(nodes[nodes[i].child + 1].parent, i);
      EXPECT_EQ(nodes[i].weight, nodes[nodes[i].child].weight + nodes[nodes[i].child + 1].weight) << i;
    }
  }
}

}  // namespace

// ---- the coded stream, bit for bit ----

TEST(OrvZHuffmanTest, EmptySourceCodesToTheEndSymbolAlone) {
  EXPECT_EQ(Encode(Bytes{}, 1), (Bytes{0x00}));
  EXPECT_EQ(Encode(Bytes{}, -1), (Bytes{0x00}));
}

TEST(OrvZHuffmanTest, SingleByteCodesAsEscapeByteAndEnd) {
  // Escape 1, 0x41, then the end symbol: moved to index 2 by the update (1) or left at 1 (0).
  EXPECT_EQ(Encode(Bytes{0x41}, 1), (Bytes{0xA0, 0xC0}));
  EXPECT_EQ(Encode(Bytes{0x41}, 100), (Bytes{0xA0, 0xC0}));
  EXPECT_EQ(Encode(Bytes{0x41}, -1), (Bytes{0xA0, 0x80}));
}

TEST(OrvZHuffmanTest, ZeroIntervalIsRefusedUnlessAllowed) {
  const Bytes data{1, 2, 3};
  OrvZStorageMemBrowse source(data.data(), 3);
  OrvZStorageMemoryWrite output;
  OrvZHuffman coder;
  EXPECT_EQ(coder.EncodeStorage(&source, &output, 0, false), -1);
  EXPECT_EQ(output.GetSize(), 0);
  EXPECT_EQ(coder.EncodeStorage(&source, &output, 0, true), 0);
}

TEST(OrvZHuffmanTest, TreeKeepsTheSiblingPropertyThroughUpdatesAndRebuilds) {
  OrvZHuffman coder;
  coder.InitTree();
  ExpectSoundTree(coder);
  const Bytes data = SkewedData(3000, 5);
  int32_t countdown = 7;
  for (uint8_t byte : data) {
    if (coder.GetLeaf(byte) < 0) {
      ASSERT_EQ(coder.AddNode(byte), 0);
    }
    if (countdown == 0) {
      coder.RebuildTree();
      countdown = 7;
    }
    coder.UpdateModel(byte);
    --countdown;
  }
  ExpectSoundTree(coder);
  EXPECT_EQ(coder.AddNode(data[0]), -1);  // already in the tree
}

TEST(OrvZHuffmanTest, FullTreeHoldsAllByteValues) {
  OrvZHuffman coder;
  for (int32_t symbol = 0; symbol < 256; ++symbol) ASSERT_EQ(coder.AddNode(symbol), 0);
  EXPECT_EQ(coder.GetNextFreeNode(), OrvZHuffman::NODE_COUNT);
}

TEST(OrvZHuffmanTest, FailingOutputIsReported) {
  const Bytes data = RandomData(5000, 3);
  OrvZStorageMemBrowse source(data.data(), static_cast<int32_t>(data.size()));
  LimitedStorage output(100);
  OrvZHuffman coder;
  EXPECT_EQ(coder.EncodeStorage(&source, &output, 10, false), OrvZStorage::ERR_WRITE_STOPPED);
}

// ---- coding and decoding agree ----

struct RoundTripCase {
  int32_t interval;
  size_t size;
};

class OrvZHuffmanRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(OrvZHuffmanRoundTripTest, ChunkReproducesTheData) {
  const RoundTripCase& c = GetParam();
  for (const Bytes& data : {RandomData(c.size, 11 + static_cast<uint32_t>(c.size)), SkewedData(c.size, 29)}) {
    const Bytes stored = WriteChunk(data, true, c.interval, 42, 7, true);
    const ReadResult read = ReadChunk(stored, 42, 7, true);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.data, data);
    EXPECT_EQ(read.position, static_cast<int32_t>(stored.size()));
    EXPECT_EQ(read.parameter, 7);
  }
}

INSTANTIATE_TEST_SUITE_P(IntervalsAndSizes, OrvZHuffmanRoundTripTest,
                         ::testing::Values(RoundTripCase{1, 0}, RoundTripCase{1, 1}, RoundTripCase{1, 5000},
                                           RoundTripCase{7, 6}, RoundTripCase{7, 7}, RoundTripCase{7, 8},
                                           RoundTripCase{7, 20000}, RoundTripCase{100, 99}, RoundTripCase{100, 101},
                                           RoundTripCase{100, 102400}, RoundTripCase{-1, 1}, RoundTripCase{-1, 3000},
                                           RoundTripCase{-1, 102400}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                           return "Interval" + std::string(info.param.interval < 0 ? "Minus" : "") +
                                  std::to_string(info.param.interval < 0 ? -info.param.interval : info.param.interval) +
                                  "Size" + std::to_string(info.param.size);
                         });

TEST(OrvZHuffmanTest, RoundTripsWithATinyReaderWindow) {
  const int32_t saved = OrvZReadBufferSize;
  OrvZReadBufferSize = 3;  // refills in the middle of codes
  const Bytes data = SkewedData(4000, 8);
  const Bytes stored = WriteChunk(data, true, 5, 1, 0, false);
  const ReadResult read = ReadChunk(stored, 1, 0, false);
  OrvZReadBufferSize = saved;
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.data, data);
}

// ---- the chunk around it ----

TEST(OrvZHuffmanTest, StoredOrCodedFormIsChosenByTheSizes) {
  // Three bytes code to 4 bytes: 4 + 4 is not below 3, so they are stored plainly.
  const Bytes small{0x10, 0x20, 0x30};
  ASSERT_EQ(Encode(small, 10).size(), 4u);
  Bytes stored = WriteChunk(small, false, 10, 9, 1, false);
  Bytes expected{24, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 0x10, 0x20, 0x30};
  EXPECT_EQ(stored, expected);

  Bytes coded = WriteChunk(small, true, 10, 9, 1, false);
  const Bytes code = Encode(small, 10);
  expected = Bytes{20 + 1 + 4 + 4, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0, 1, 10, 0, 0, 0};
  expected.insert(expected.end(), code.begin(), code.end());
  EXPECT_EQ(coded, expected);

  const Bytes skewed = SkewedData(10000, 4);
  const Bytes compressed = WriteChunk(skewed, false, 100, 9, 1, false);
  EXPECT_EQ(compressed[20], 1);
  EXPECT_LT(compressed.size(), skewed.size() / 2);
  const Bytes random = RandomData(10000, 4);
  const Bytes plain = WriteChunk(random, false, 100, 9, 1, false);
  EXPECT_EQ(plain[20], 0);
  EXPECT_EQ(plain.size(), 21u + random.size());
}

TEST(OrvZHuffmanTest, FileHeaderIsWrittenFirstWhenAsked) {
  const Bytes stored = WriteChunk(Bytes{1}, false, 1, 2, 3, true);
  uint8_t header[76];
  OrvZFileFormatMakeHeader(header);
  ASSERT_GE(stored.size(), 76u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 76), Bytes(header, header + 76));
  EXPECT_EQ(ReadChunk(stored, 2, 3, true).data, (Bytes{1}));
}

TEST(OrvZHuffmanTest, ZeroIntervalWritesNothing) {
  int32_t status = 0;
  const Bytes stored = WriteChunk(Bytes{1, 2}, true, 0, 1, 0, true, &status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(stored.empty());
}

TEST(OrvZHuffmanTest, StoredChunkAtTheEndYieldsExactlyItsData) {
  const Bytes data = RandomData(10, 1);
  Bytes stored = WriteChunk(Bytes{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, true, 4, 1, 0, true);
  const Bytes last = WriteChunk(data, false, 4, 2, 0, false);
  ASSERT_EQ(last[20], 0);
  stored.insert(stored.end(), last.begin(), last.end());
  const ReadResult read = ReadChunk(stored, 2, -1, true);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.data, data);
  EXPECT_EQ(read.position, static_cast<int32_t>(stored.size()));
}

TEST(OrvZHuffmanTest, AnyParameterFindsTheFirstChunkOfTheKind) {
  Bytes stored = WriteChunk(Bytes{1}, false, 1, 4, 10, true);
  for (int32_t parameter : {11, 12}) {
    const Bytes more = WriteChunk(Bytes{static_cast<uint8_t>(parameter)}, false, 1, 5, parameter, false);
    stored.insert(stored.end(), more.begin(), more.end());
  }
  ReadResult read = ReadChunk(stored, 5, -1, true);
  EXPECT_EQ(read.data, (Bytes{11}));
  EXPECT_EQ(read.parameter, 11);
  read = ReadChunk(stored, 5, 12, true);
  EXPECT_EQ(read.data, (Bytes{12}));
  EXPECT_EQ(read.parameter, 12);
  read = ReadChunk(stored, 5, 13, true);
  EXPECT_NE(read.status, 0);
  EXPECT_EQ(read.position, 0);
}

TEST(OrvZHuffmanTest, BigEndianContainerIsReadWithSwappedWords) {
  const Bytes data = SkewedData(500, 2);
  Bytes little = WriteChunk(data, true, 9, 6, 2, true);
  // The same container as a big-endian writer lays it down: header fields and chunk header swapped,
  // and the interval in the payload too.
  Bytes big = little;
  auto swap = [&big](size_t at) { std::swap(big[at], big[at + 3]), std::swap(big[at + 1], big[at + 2]); };
  PutInt32(big, 64, 1);
  swap(64);
  swap(68);
  swap(72);
  for (size_t at = 76; at < 96; at += 4) swap(at);
  swap(97);
  const ReadResult read = ReadChunk(big, 6, 2, true);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.byteOrder, 1);
  EXPECT_EQ(read.data, data);
  EXPECT_EQ(ReadChunk(little, 6, 2, true).byteOrder, 0);
  // Without the file header the caller names the order.
  const Bytes headless(big.begin() + 76, big.end());
  EXPECT_EQ(ReadChunk(headless, 6, 2, false, 0, 1).data, data);
}

TEST(OrvZHuffmanTest, ChunkWalkMeetingLengthTwelveFailsAndRestoresThePosition) {
  Bytes stored(5, 0xAA);  // the container starts at position 5
  const Bytes first = WriteChunk(Bytes{1, 2}, false, 1, 1, 0, true);
  stored.insert(stored.end(), first.begin(), first.end());
  PutInt32(stored, 5 + 76, 12);
  const Bytes second = WriteChunk(Bytes{3}, false, 1, 2, 0, false);
  stored.insert(stored.end(), second.begin(), second.end());
  const ReadResult read = ReadChunk(stored, 2, -1, true, 5);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.position, 5);
}

TEST(OrvZHuffmanTest, HeaderWithOtherLettersOrVersionIsRefused) {
  Bytes stored = WriteChunk(Bytes{1}, false, 1, 1, 0, true);
  Bytes other = stored;
  other[0] = 'X';
  EXPECT_EQ(ReadChunk(other, 1, 0, true).status, -1);
  other = stored;
  other[68] = 2;
  EXPECT_EQ(ReadChunk(other, 1, 0, true).status, -1);
  other = stored;
  other[72] = 0;  // the first chunk inside the file header
  EXPECT_EQ(ReadChunk(other, 1, 0, true).status, -1);
  OrvZStorageMemBrowse source(stored.data(), static_cast<int32_t>(stored.size()));
  OrvZStorageMemoryWrite output;
  EXPECT_EQ(OrvZHuffmanReadChunk(&source, &output, 1, 0, nullptr, nullptr, false), -1);  // order unknown
}

TEST(OrvZHuffmanTest, DecoderWriteFailureIsReported) {
  const Bytes data = SkewedData(3000, 6);
  const Bytes stored = WriteChunk(data, true, 10, 1, 0, false);
  OrvZStorageMemBrowse source(stored.data(), static_cast<int32_t>(stored.size()));
  LimitedStorage output(100);
  uint8_t order = 0;
  EXPECT_EQ(OrvZHuffmanReadChunk(&source, &output, 1, 0, &order, nullptr, false), OrvZStorage::ERR_WRITE_STOPPED);
  EXPECT_EQ(source.GetPosition(), 0);
}

// ---- damaged coded streams ----

TEST(OrvZHuffmanTest, DamagedCodesEndInAnErrorNeverARunaway) {
  const Bytes data = SkewedData(2000, 12);
  const Bytes stored = WriteChunk(data, true, 7, 1, 0, false);
  std::mt19937 random(99);
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = stored;
    const int flips = 1 + round % 5;
    for (int k = 0; k < flips; ++k) damaged[25 + random() % (damaged.size() - 25)] ^= 1u << (random() % 8);
    if (round % 3 == 0) damaged.resize(25 + random() % (damaged.size() - 25));
    const ReadResult read = ReadChunk(damaged, 1, 0, false);
    if (read.status != 0) {
      EXPECT_EQ(read.position, 0);
    } else {
      // A damage that still decodes cannot give more symbols than the stream has bits.
      EXPECT_LE(read.data.size(), 8 * damaged.size());
    }
  }
}

TEST(OrvZHuffmanTest, EscapeOfAByteAlreadyInTheTreeIsDamage) {
  // Interval -1 keeps the tree fixed: 'A' is escape (1) + 0x41; the escape then sits at depth 2
  // (10). 1 01000001 10 01000001 escapes 'A' again, which the tree holds already.
  const Bytes payload{1, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0xC8, 0x20};
  Bytes chunk{static_cast<uint8_t>(20 + payload.size()), 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0};
  chunk.insert(chunk.end(), payload.begin(), payload.end());
  const ReadResult read = ReadChunk(chunk, 1, 0, false);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.position, 0);
}

TEST(OrvZHuffmanTest, CodedStreamIsNotReadPastItsChunk) {
  const Bytes data = SkewedData(300, 3);
  Bytes stored = WriteChunk(data, true, 5, 1, 0, false);
  stored.resize(stored.size() - 2);  // the end symbol is lost
  PutInt32(stored, 0, static_cast<int32_t>(stored.size()));
  const Bytes next = WriteChunk(SkewedData(300, 4), true, 5, 2, 0, false);  // code that would go on
  stored.insert(stored.end(), next.begin(), next.end());
  const ReadResult read = ReadChunk(stored, 1, 0, false);
  EXPECT_EQ(read.status, -1);
}

struct MalformedCase {
  const char* name;
  int32_t length;
  int32_t headerLength;
  Bytes payload;
};

class OrvZHuffmanMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(OrvZHuffmanMalformedTest, IsRefusedWithThePositionRestored) {
  const MalformedCase& c = GetParam();
  Bytes chunk(20, 0);
  PutInt32(chunk, 0, c.length);
  PutInt32(chunk, 4, 1);
  PutInt32(chunk, 8, 3);
  PutInt32(chunk, 16, c.headerLength);
  chunk.insert(chunk.end(), c.payload.begin(), c.payload.end());
  const ReadResult read = ReadChunk(chunk, 3, -1, false);
  EXPECT_NE(read.status, 0);
  EXPECT_EQ(read.position, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvZHuffmanMalformedTest,
                         ::testing::Values(MalformedCase{"UnknownForm", 22, 20, Bytes{2, 0}},
                                           MalformedCase{"CodedWithoutInterval", 24, 20, Bytes{1, 5, 0, 0}},
                                           MalformedCase{"CodedIntervalZero", 26, 20, Bytes{1, 0, 0, 0, 0, 0}},
                                           MalformedCase{"NoFormByte", 20, 20, Bytes{}},
                                           MalformedCase{"HeaderLengthBeyondChunk", 22, 40, Bytes{0, 1}},
                                           MalformedCase{"HeaderLengthNegative", 22, -100, Bytes{0, 1}},
                                           MalformedCase{"StoredPastTheData", 60, 20, Bytes{0, 1, 2}},
                                           MalformedCase{"LengthMostNegative", INT32_MIN, 20, Bytes{0, 1}},
                                           MalformedCase{"CodedCutShort", 40, 20, Bytes{1, 5, 0, 0, 0, 0xA0}}),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- the reader ----

TEST(OrvZHuffmanReaderTest, ReadsWordsInEitherOrderAndGivesThePositionBack) {
  const Bytes data{1, 2, 3, 4, 5, 6, 7, 8, 9};
  OrvZStorageMemBrowse storage(data.data(), static_cast<int32_t>(data.size()));
  {
    OrvZHuffmanReader reader(&storage);
    int32_t value = 0;
    ASSERT_EQ(reader.ReadInt32(&value, false), 0);
    EXPECT_EQ(value, 0x04030201);
    ASSERT_EQ(reader.ReadInt32(&value, true), 0);
    EXPECT_EQ(value, 0x05060708);
    EXPECT_EQ(reader.ReadInt32(&value, true), -1);  // one byte left
    EXPECT_EQ(value, 0x05060708);
    EXPECT_EQ(reader.GetPosition(), 8);
  }
  EXPECT_EQ(storage.GetPosition(), 8);
}

TEST(OrvZHuffmanReaderTest, RefillAtTheEndOrABoundFails) {
  const Bytes data{1, 2, 3};
  OrvZStorageMemBrowse storage(data.data(), 3);
  OrvZHuffmanReader reader(&storage);
  reader.SetEnd(2);
  uint8_t byte = 0;
  EXPECT_EQ(reader.ReadByte(&byte), 0);
  EXPECT_EQ(reader.ReadByte(&byte), 0);
  EXPECT_EQ(byte, 2);
  EXPECT_EQ(reader.ReadByte(&byte), -1);
  OrvZHuffmanReader none;
  EXPECT_EQ(none.Refill(), -1);
}
