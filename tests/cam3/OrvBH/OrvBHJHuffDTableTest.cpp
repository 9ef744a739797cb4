// Huffman decoding tables and the block decoders: table layout and masks, refused definitions,
// the DC fast path against the plain path, the one-eighth decoder's bit consumption, end-of-band
// runs and the corrupt-data cases.
#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJHuffmanDecoder.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// A read buffer over a byte vector (its own copy).
class BytesBuffer : public OrvBHJReadBuffer {
 public:
  explicit BytesBuffer(std::vector<uint8_t> bytes) : OrvBHJReadBuffer(nullptr, false), m_bytes(std::move(bytes)) {
    BorrowView(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
  }
  int32_t Consumed() const { return static_cast<int32_t>(m_pCur - m_bytes.data()); }

 private:
  std::vector<uint8_t> m_bytes;
};

class Bits {
 public:
  void Put(uint32_t value, int32_t n) {
    for (int32_t i = n - 1; i >= 0; --i) {
      m_acc = (m_acc << 1) | ((value >> i) & 1);
      if (++m_count == 8) {
        bytes.push_back(static_cast<uint8_t>(m_acc));
        if (static_cast<uint8_t>(m_acc) == 0xFF) bytes.push_back(0);
        m_acc = 0;
        m_count = 0;
      }
    }
  }
  // 1-bits to the byte boundary, then EOI.
  std::vector<uint8_t> Finish() {
    while (m_count != 0) Put(1, 1);
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
  }
  std::vector<uint8_t> bytes;

 private:
  uint32_t m_acc = 0;
  int32_t m_count = 0;
};

// A table with every symbol of `symbols` at `length` bits; the code of symbol k is k.
struct FixedTable {
  FixedTable(const std::vector<uint8_t>& symbols, int32_t length) : symbols(symbols), length(length) {
    int32_t counts[16] = {};
    counts[length - 1] = static_cast<int32_t>(symbols.size());
    EXPECT_TRUE(table.Build(counts, symbols.data(), static_cast<int32_t>(symbols.size())));
  }
  uint32_t CodeOf(int32_t symbol) const {
    for (size_t k = 0; k < symbols.size(); ++k) {
      if (symbols[k] == symbol) return static_cast<uint32_t>(k);
    }
    ADD_FAILURE() << "no code for " << symbol;
    return 0;
  }
  std::vector<uint8_t> symbols;
  int32_t length;
  OrvBHJHuffDTable table;
};

void Category(int32_t value, int32_t* category) {
  const int32_t magnitude = value < 0 ? -value : value;
  int32_t s = 0;
  while ((magnitude >> s) != 0) ++s;
  *category = s;
}

void PutExtra(Bits& bits, int32_t value, int32_t s) {
  if (s > 0) bits.Put(static_cast<uint32_t>(value >= 0 ? value : value + (1 << s) - 1), s);
}

int32_t CodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const OrvBHError& e) {
    return e.m_nCode;
  }
  return 0;
}

TEST(OrvBHJHuffDTableTest, NineBitTableAndOneBitCode) {
  int32_t counts[16] = {};
  counts[0] = 1;  // "0"
  counts[8] = 3;  // three 9-bit codes in the other half
  const uint8_t symbols[] = {7, 1, 2, 3};
  OrvBHJHuffDTable table;
  ASSERT_TRUE(table.Build(counts, symbols, 4));
  EXPECT_EQ(table.m_nMaxLen, 9);
  EXPECT_EQ(table.m_bufLookup.m_lCount, 512);
  for (int32_t j = 0; j < 256; ++j) ASSERT_EQ(table.m_pLookup[j], 7);
  EXPECT_EQ(table.m_pLookup[256], 1);
  EXPECT_EQ(table.m_pLookup[258], 3);
  EXPECT_EQ(table.m_nFilled, 259u);  // the rest is reached by no code
  EXPECT_EQ(table.m_nCodeLen[7], 1);
  EXPECT_EQ(table.m_nCodeLen[3], 9);
}

TEST(OrvBHJHuffDTableTest, DCMasksFollowTheLookAhead) {
  // Category 3 with a 4-bit code in a table whose longest code has 9 bits: 4 + 3 fits, mask 7.
  int32_t counts[16] = {};
  counts[3] = 1;
  counts[8] = 2;
  const uint8_t symbols[] = {3, 0, 9};
  OrvBHJHuffDTable table;
  ASSERT_TRUE(table.Build(counts, symbols, 3));
  EXPECT_EQ(table.m_nExtraMask[0], 0);
  EXPECT_EQ(table.m_nExtraMask[3], 7);
  EXPECT_EQ(table.m_nExtraMask[9], 0);   // 9 + 9 bits do not fit
  EXPECT_EQ(table.m_nExtraMask[16], 0);  // category 16 never takes the fast path
  // Element of the code 0000 followed by 010: value 2 - 7 = -5.
  EXPECT_EQ(table.m_bufElm.m_pData[0b000001000].m_nValue, -5);
}

TEST(OrvBHJHuffDTableTest, RefusedDefinitionsLeaveNoUsableTable) {
  OrvBHJHuffDTable table;
  int32_t overfull[16] = {};
  overfull[0] = 3;  // three 1-bit codes
  const uint8_t symbols[256] = {};
  EXPECT_FALSE(table.Build(overfull, symbols, 3));
  int32_t deep[16] = {};
  deep[1] = 4;
  deep[2] = 1;  // four 2-bit codes leave no room for a 3-bit one
  EXPECT_FALSE(table.Build(deep, symbols, 5));
  int32_t many[16] = {};
  many[15] = 257;
  EXPECT_FALSE(table.Build(many, symbols, 256));
  int32_t fewSymbols[16] = {};
  fewSymbols[2] = 4;
  EXPECT_FALSE(table.Build(fewSymbols, symbols, 3));
  EXPECT_EQ(table.m_pLookup, nullptr);

  OrvZBuffer<uint16_t> list(257, true, 0);
  std::memset(list.m_pData, 0, 257 * sizeof(uint16_t));
  EXPECT_FALSE(table.BuildFromCodeList(list));
  OrvZBuffer<uint16_t> overlap(2, true, 0);
  overlap.m_pData[0] = 0x0001;  // "0"
  overlap.m_pData[1] = 0x4002;  // "01" lies inside "0"
  EXPECT_FALSE(table.BuildFromCodeList(overlap));
  overlap.m_pData[1] = 0x8002;  // "10"
  EXPECT_TRUE(table.BuildFromCodeList(overlap));
  EXPECT_EQ(table.m_nMaxLen, 2);
  EXPECT_EQ(table.m_pLookup[0], 0);
  EXPECT_EQ(table.m_pLookup[2], 1);
}

TEST(OrvBHJHuffmanDecoderTest, UnassignedCodeIsCorruptData) {
  int32_t counts[16] = {};
  counts[1] = 1;  // only "00"
  const uint8_t symbols[] = {0};
  OrvBHJHuffDTable table;
  ASSERT_TRUE(table.Build(counts, symbols, 1));
  BytesBuffer buffer({0xC0, 0x00});
  OrvBHJReadBitBuffer bits(&buffer);
  OrvBHJScanParams scan;
  OrvBHJHuffmanDecoder decoder;
  decoder.Setup(&bits, &scan, &table, &table, false);
  EXPECT_EQ(CodeOf([&] { decoder.DecodeSymbol(&table); }), OrvBHError::PROBLEM_CORRUPT);
}

TEST(OrvBHJHuffmanDecoderTest, FourZeroRunsPassTheBlockEnd) {
  FixedTable dc({0}, 1);
  FixedTable ac({0x00, 0xF0}, 1);
  Bits bits;
  bits.Put(0, 1);  // DC category 0
  for (int i = 0; i < 4; ++i) bits.Put(1, 1);
  BytesBuffer buffer(bits.Finish());
  OrvBHJReadBitBuffer reader(&buffer);
  OrvBHJScanParams scan;
  OrvBHJHuffmanDecoder decoder;
  decoder.Setup(&reader, &scan, &dc.table, &ac.table, false);
  int16_t block[64] = {};
  EXPECT_EQ(CodeOf([&] { decoder.DecodeBlock(block); }), OrvBHError::PROBLEM_CORRUPT);
}

TEST(OrvBHJHuffmanDecoderTest, EndOfBandRunOfTwelve) {
  FixedTable ac({0x30, 0x01}, 1);
  Bits bits;
  bits.Put(0, 1);  // 0x30
  bits.Put(0b101, 3);
  bits.Put(1, 1);  // after the run: 0x01 with one bit
  bits.Put(1, 1);
  BytesBuffer buffer(bits.Finish());
  OrvBHJReadBitBuffer reader(&buffer);
  OrvBHJScanParams scan{1, 1, 0, 0};
  OrvBHJHuffmanDecoder decoder;
  decoder.Setup(&reader, &scan, nullptr, &ac.table, false);
  ASSERT_EQ(decoder.m_pfnDecodeBlock, &OrvBHJHuffmanDecoder::DecodeACFirst);
  int16_t block[64] = {};
  decoder.DecodeBlock(block);
  EXPECT_EQ(decoder.m_nEOBRun, 12);
  for (int i = 0; i < 12; ++i) decoder.DecodeBlock(block);
  EXPECT_EQ(decoder.m_nEOBRun, 0);
  for (int16_t v : block) EXPECT_EQ(v, 0);
  decoder.DecodeBlock(block);
  EXPECT_EQ(block[1], 1);
}

TEST(OrvBHJHuffmanDecoderTest, ProgressiveDCPasses) {
  FixedTable dc({0, 1, 2, 3}, 2);
  Bits bits;
  bits.Put(dc.CodeOf(2), 2);
  bits.Put(0b11, 2);  // +3
  bits.Put(1, 1);     // refinement bit
  BytesBuffer buffer(bits.Finish());
  OrvBHJReadBitBuffer reader(&buffer);
  OrvBHJScanParams first{0, 0, 0, 1};
  OrvBHJHuffmanDecoder decoder;
  decoder.Setup(&reader, &first, &dc.table, nullptr, false);
  int16_t block[64] = {};
  decoder.DecodeBlock(block);
  EXPECT_EQ(block[0], 6);
  OrvBHJScanParams refine{0, 0, 1, 0};
  decoder.Setup(&reader, &refine, &dc.table, nullptr, false);
  decoder.DecodeBlock(block);
  EXPECT_EQ(block[0], 7);
}

// Random blocks in a test-side sequential coding: DC categories 0..11 with 4-bit codes and AC
// run/size symbols with 8-bit codes.
struct RandomBlocks {
  explicit RandomBlocks(uint32_t seed) : dc(MakeDC(), 4), ac(MakeAC(), 8) {
    std::mt19937 random(seed);
    for (int32_t b = 0; b < 200; ++b) {
      const int32_t diff = static_cast<int32_t>(random() % 2001) - 1000;
      int32_t s = 0;
      Category(diff, &s);
      bits.Put(dc.CodeOf(s), dc.length);
      PutExtra(bits, diff, s);
      int32_t k = 1;
      while (k < 64 && random() % 5 != 0) {
        const int32_t run = static_cast<int32_t>(random() % 4);
        if (k + run > 63) break;
        const int32_t value = static_cast<int32_t>(random() % 61) - 30;
        if (value == 0) continue;
        int32_t size = 0;
        Category(value, &size);
        bits.Put(ac.CodeOf((run << 4) | size), 8);
        PutExtra(bits, value, size);
        k += run + 1;
      }
      if (k < 64) bits.Put(ac.CodeOf(0), 8);
    }
    stream = bits.Finish();
  }
  static std::vector<uint8_t> MakeDC() {
    std::vector<uint8_t> s;
    for (int i = 0; i < 12; ++i) s.push_back(static_cast<uint8_t>(i));
    return s;
  }
  static std::vector<uint8_t> MakeAC() {
    std::vector<uint8_t> s{0x00, 0xF0};
    for (int r = 0; r < 16; ++r) {
      for (int z = 1; z <= 10; ++z) s.push_back(static_cast<uint8_t>((r << 4) | z));
    }
    return s;
  }
  Bits bits;
  FixedTable dc;
  FixedTable ac;
  std::vector<uint8_t> stream;
};

TEST(OrvBHJHuffmanDecoderTest, DCFastPathAndOneEighthDecodeAgreeWithThePlainPath) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    RandomBlocks blocks(seed);
    // DC codes of 4 bits in a 16-bit look-ahead table: one more symbol with a 16-bit code makes
    // m_nMaxLen 16, so categories up to 12 take the fast path.
    int32_t counts[16] = {};
    counts[3] = 12;
    counts[15] = 1;
    uint8_t symbols[13];
    for (int i = 0; i < 12; ++i) symbols[i] = static_cast<uint8_t>(i);
    symbols[12] = 15;
    OrvBHJHuffDTable dcWide;
    ASSERT_TRUE(dcWide.Build(counts, symbols, 13));
    ASSERT_NE(dcWide.m_nExtraMask[11], 0);

    BytesBuffer full(blocks.stream);
    BytesBuffer eighth(blocks.stream);
    OrvBHJReadBitBuffer fullBits(&full);
    OrvBHJReadBitBuffer eighthBits(&eighth);
    OrvBHJScanParams scan;
    OrvBHJHuffmanDecoder a;
    OrvBHJHuffmanDecoder b;
    a.Setup(&fullBits, &scan, &dcWide, &blocks.ac.table, false);
    b.Setup(&eighthBits, &scan, &dcWide, &blocks.ac.table, true);
    for (int32_t i = 0; i < 200; ++i) {
      int16_t blockA[64] = {};
      int16_t blockB[64] = {};
      a.DecodeBlock(blockA);
      b.DecodeBlock(blockB);
      ASSERT_EQ(blockA[0], blockB[0]) << "block " << i;
      ASSERT_EQ(full.Consumed() * 8 - fullBits.m_nBitCount, eighth.Consumed() * 8 - eighthBits.m_nBitCount)
          << "block " << i;
    }
  }
}

}  // namespace
