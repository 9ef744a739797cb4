// The camera codings of the lossless decoder, checked with small test-side encoders of each coding
// (round trips) and with the vectors of each coding's rules: the carry coding's W/N/NW predictor
// and zero windows, the Pentax initial value, the two-line Huffman rows, the Hasselblad predictor
// start of 0x8000 and shift by 2, the Sigma lines and their one-row mode, the clamping of the
// output, and the end of the data.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"
#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Image = std::vector<std::vector<int32_t>>;  // rows of samples

class BitWriter {
 public:
  void Put(uint32_t value, int32_t n) {
    for (int32_t i = n - 1; i >= 0; --i) {
      m_acc = (m_acc << 1) | ((value >> i) & 1);
      if (++m_count == 8) {
        bytes.push_back(static_cast<uint8_t>(m_acc));
        m_acc = 0;
        m_count = 0;
      }
    }
  }
  std::vector<uint8_t> Finish() {
    while (m_count != 0) Put(0, 1);
    return bytes;
  }
  std::vector<uint8_t> bytes;

 private:
  uint32_t m_acc = 0;
  int32_t m_count = 0;
};

int32_t BitLength(int32_t magnitude) {
  int32_t n = 0;
  while ((magnitude >> n) != 0) ++n;
  return n;
}

uint64_t Size(int32_t width, int32_t height) { return (uint64_t(uint32_t(height)) << 32) | uint32_t(width); }

Image RandomImage(int32_t width, int32_t height, int32_t bits, uint32_t seed) {
  std::mt19937 random(seed);
  Image image(static_cast<size_t>(height), std::vector<int32_t>(static_cast<size_t>(width)));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t smooth = (x * 13 + y * 7) % (1 << bits);
      const int32_t noise = static_cast<int32_t>(random() % ((x % 31 == 5) ? (1u << bits) : 16u));
      image[y][x] = (smooth + noise) % (1 << bits);
    }
  }
  return image;
}

// Decodes `height` lines with GetLine; false results end the list.
Image DecodeLines(OrvBHJLossLessDecoder& decoder, int32_t width, int32_t height) {
  Image out;
  std::vector<uint16_t> line(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) {
    if (!decoder.GetLine(line.data(), 0, width)) break;
    out.emplace_back(line.begin(), line.end());
  }
  return out;
}

// ---- carry coding (types 5 and 14) ----

// `zeroAt`: (row, column) whose value is written as 0, so the decoded sample is the prediction.
std::vector<uint8_t> EncodeCarry(const Image& image, const std::vector<std::pair<int32_t, int32_t>>& zeroAt = {}) {
  BitWriter w;
  const int32_t height = static_cast<int32_t>(image.size());
  const int32_t width = static_cast<int32_t>(image[0].size());
  Image decoded = image;  // what the decoder will hold (forced zeros change it)
  for (int32_t y = 0; y < height; ++y) {
    const std::vector<int32_t>* above = y >= 2 ? &decoded[y - 2] : nullptr;
    std::vector<int32_t>& out = decoded[y];
    int32_t carry[2][3] = {};
    for (int32_t j = 0; j < width; ++j) {
      int32_t* cr = carry[j & 1];
      int32_t nbits = cr[2] < 3 ? 4 : 2;
      const int32_t i = cr[2] < 3 ? 2 : 0;
      while (nbits + i < 16 && ((cr[0] & 0xFFFF) >> (nbits + i)) != 0) ++nbits;
      int64_t pred = 0;
      if (above == nullptr) {
        pred = j >= 2 ? out[j - 2] : 0;
      } else if (j < 2) {
        pred = (*above)[j];
      } else {
        const int64_t wv = out[j - 2], n = (*above)[j], nw = (*above)[j - 2];
        if ((wv < nw && nw < n) || (n < nw && nw < wv)) {
          pred = (std::llabs(wv - nw) > 32 || std::llabs(n - nw) > 32) ? wv + n - nw : (wv + n) >> 1;
        } else {
          pred = std::llabs(wv - nw) > std::llabs(n - nw) ? wv : n;
        }
      }
      bool zero = false;
      for (const auto& p : zeroAt) zero = zero || (p.first == y && p.second == j);
      const int32_t v = zero ? 0 : static_cast<int32_t>(out[j] - pred);
      out[j] = static_cast<int32_t>(pred + v);
      const int32_t low = v & 3;
      const int32_t diff = v >> 2;
      const int32_t rest = diff - cr[1];
      const int32_t sign = rest < 0 ? 1 : 0;
      const int32_t c0 = sign != 0 ? ~rest : rest;
      const int32_t h = c0 >> nbits;
      w.Put(static_cast<uint32_t>(sign), 1);
      w.Put(static_cast<uint32_t>(low), 2);
      if (h < 12) {
        w.Put(1, h + 1);  // h zeros, then a 1
      } else {
        w.Put(0, 12);
        w.Put(static_cast<uint32_t>(h << 1), 16 - nbits);
      }
      w.Put(static_cast<uint32_t>(c0 & ((1 << nbits) - 1)), nbits);
      cr[0] = c0;
      cr[1] = (3 * diff + cr[1]) >> 5;
      cr[2] = c0 > 16 ? 0 : cr[2] + 1;
    }
  }
  return w.Finish();
}

TEST(OrvBHJCameraCodingTest, CarryCodingRoundTripsForBothTypes) {
  const Image image = RandomImage(40, 6, 12, 3);
  std::vector<uint8_t> stream = EncodeCarry(image);
  for (int32_t type : {5, 14}) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvBHJLossLessDecoder decoder;
    ASSERT_TRUE(type == 5 ? decoder.OpenOlympus(&storage, Size(40, 6)) : decoder.OpenCarryCoded(&storage, Size(40, 6)));
    EXPECT_EQ(DecodeLines(decoder, 40, 6), image) << type;
    EXPECT_FALSE(decoder.GetLine(nullptr, 0, 40));
  }
}

TEST(OrvBHJCameraCodingTest, CarryCodingPredictorAndZeroWindows) {
  // Line A of the second pair predicts sample 2 from W = its sample 0, N and NW = samples 2 and 0
  // of line A of the first pair. A jump of 30000 needs a 12-bit window of zeros.
  struct Vector {
    int32_t w, n, nw, expected;
  } vectors[] = {{100, 140, 120, 120}, {100, 180, 140, 140}, {100, 90, 50, 100}};
  for (const Vector& v : vectors) {
    Image image = {{v.nw, 30000, v.n, 7}, {1, 2, 3, 4}, {v.w, 30000, 0, 7}, {1, 2, 3, 4}};
    const std::vector<uint8_t> stream = EncodeCarry(image, {{2, 2}});
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvBHJLossLessDecoder decoder;
    ASSERT_TRUE(decoder.OpenOlympus(&storage, Size(4, 4)));
    const Image out = DecodeLines(decoder, 4, 4);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2][2], v.expected) << v.w << " " << v.n << " " << v.nw;
    EXPECT_EQ(out[0][1], 30000);
  }
}

TEST(OrvBHJCameraCodingTest, CameraOutputIsClampedTo16Bits) {
  Image image = {{70000, -5, 3, 4}, {1, 2, 3, 4}};
  const std::vector<uint8_t> stream = EncodeCarry(image);
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenOlympus(&storage, Size(4, 2)));
  const Image out = DecodeLines(decoder, 4, 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (std::vector<int32_t>{65535, 0, 3, 4}));
  EXPECT_EQ(out[1], image[1]);
}

TEST(OrvBHJCameraCodingTest, PairThatRunsPastTheDataIsNotHandedOut) {
  const Image image = RandomImage(64, 8, 12, 9);
  std::vector<uint8_t> stream = EncodeCarry(image);
  stream.resize(stream.size() * 3 / 4);
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenOlympus(&storage, Size(64, 8)));
  const Image out = DecodeLines(decoder, 64, 8);
  ASSERT_GE(out.size(), 2u);
  ASSERT_LT(out.size(), 8u);
  for (size_t y = 0; y < out.size(); ++y) EXPECT_EQ(out[y], image[y]) << y;
  EXPECT_NE(decoder.m_pHuffmanDecoder->m_nStopCode, 0);
}

// ---- Huffman rows (types 8 and 10) ----

// Symbols 0..12 with canonical codes: lengths 2,3,3,3,3,3,4,5,6,7,8,9,9 ... computed below.
struct CameraTable {
  uint8_t lengths[13] = {2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 9};
  uint16_t codes[13] = {};
  CameraTable() {
    uint32_t code = 0;
    int32_t len = lengths[0];
    for (int32_t s = 0; s < 13; ++s) {
      while (len < lengths[s]) {
        code <<= 1;
        ++len;
      }
      codes[s] = static_cast<uint16_t>(code++);
    }
  }
  void PutDiff(BitWriter& w, int32_t d) const {
    const int32_t s = BitLength(d < 0 ? -d : d);
    w.Put(codes[s], lengths[s]);
    if (s > 0) w.Put(static_cast<uint32_t>(d >= 0 ? d : d + (1 << s) - 1), s);
  }
};

std::vector<uint8_t> EncodePentax(const Image& image, const CameraTable& table, int32_t initial, bool twoLine) {
  BitWriter w;
  const int32_t width = static_cast<int32_t>(image[0].size());
  for (size_t y = 0; y < image.size(); ++y) {
    const std::vector<int32_t>* above = y >= 2 ? &image[y - 2] : nullptr;
    for (int32_t j = 0; j < width; ++j) {
      const int32_t pred = j < 2 ? (above != nullptr ? (*above)[j] : initial) : image[y][j - 2];
      (void)twoLine;
      table.PutDiff(w, image[y][j] - pred);
    }
  }
  for (int i = 0; i < 4; ++i) w.Put(0, 8);
  return w.Finish();
}

TEST(OrvBHJCameraCodingTest, PentaxRowsRoundTripFromTheInitialValue) {
  CameraTable table;
  Image image = RandomImage(30, 6, 12, 4);
  image[0][0] = 2000;
  image[0][1] = 2100;
  const std::vector<uint8_t> stream = EncodePentax(image, table, 2048, false);
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenPentax(&storage, Size(30, 6), table.lengths, table.codes, 13, 2048));
  EXPECT_EQ(DecodeLines(decoder, 30, 6), image);
  EXPECT_FALSE(decoder.GetLine(nullptr, 0, 30));

  uint8_t bad[13];
  std::copy_n(table.lengths, 13, bad);
  bad[4] = 0;
  OrvBHJLossLessDecoder refused;
  EXPECT_FALSE(refused.OpenPentax(&storage, Size(30, 6), bad, table.codes, 13, 2048));
  EXPECT_FALSE(refused.OpenPentax(&storage, Size(30, 5), table.lengths, table.codes, 13, 2048));  // odd height
}

TEST(OrvBHJCameraCodingTest, TwoLineHuffmanRowsRoundTrip) {
  CameraTable table;
  const Image image = RandomImage(24, 6, 12, 6);
  // Predictor 1, point transform 0: the same prediction as the Pentax rows.
  const std::vector<uint8_t> stream = EncodePentax(image, table, 1000, true);
  OrvZBuffer<uint16_t> list(13, true, 0);
  for (int32_t s = 0; s < 13; ++s) {
    list.m_pData[s] = static_cast<uint16_t>((table.codes[s] << (16 - table.lengths[s])) | table.lengths[s]);
  }
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenTwoLineHuffman(&storage, Size(24, 6), list, 1000));
  EXPECT_EQ(DecodeLines(decoder, 24, 6), image);
}

// ---- Hasselblad rows (type 16) ----

TEST(OrvBHJCameraCodingTest, HasselbladRowsStartAt0x8000AndShiftByTwo) {
  // Lengths 0..16 as symbols with 5-bit codes.
  int32_t counts[16] = {};
  counts[4] = 17;
  uint8_t symbols[17];
  for (int i = 0; i < 17; ++i) symbols[i] = static_cast<uint8_t>(i);
  Image image = RandomImage(16, 4, 14, 8);
  image[1][0] = 0x2000;  // 0x8000 >> 2: a zero difference at a line start
  image[2][3] = 0;
  image[2][5] = 0x3FFF;  // a difference of -32768 (all 16 bits set)
  std::vector<uint8_t> bytes;
  uint64_t acc = 0;
  int32_t count = 0;
  auto put = [&](uint32_t value, int32_t n) {
    for (int32_t i = n - 1; i >= 0; --i) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++count == 32) {
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(acc >> (8 * b)));
        acc = 0;
        count = 0;
      }
    }
  };
  for (const std::vector<int32_t>& row : image) {
    uint32_t pred[2] = {0x8000, 0x8000};
    for (size_t j = 0; j < row.size(); j += 2) {
      int32_t d[2];
      int32_t l[2];
      for (int k = 0; k < 2; ++k) {
        const int32_t d16 = static_cast<int32_t>((static_cast<uint32_t>(row[j + k] << 2) - pred[k]) & 0xFFFF);
        d[k] = d16 >= 32768 ? d16 - 65536 : d16;
        l[k] = d[k] == -32768 ? 16 : BitLength(d[k] < 0 ? -d[k] : d[k]);
        pred[k] += static_cast<uint32_t>(d[k]);
      }
      put(static_cast<uint32_t>(l[0]), 5);
      put(static_cast<uint32_t>(l[1]), 5);
      for (int k = 0; k < 2; ++k) {
        if (l[k] == 16 && d[k] == -32768) {
          put(0xFFFF, 16);
        } else if (l[k] > 0) {
          put(static_cast<uint32_t>(d[k] >= 0 ? d[k] : d[k] + (1 << l[k]) - 1), l[k]);
        }
      }
    }
  }
  while (count != 0) put(0, 1);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenHasselblad(&storage, Size(16, 4), counts, symbols, 17));
  EXPECT_EQ(DecodeLines(decoder, 16, 4), image);
}

// ---- Sigma lines (type 17) ----

struct SigmaCodes {
  // Symbol k has the 4-bit code k.
  OrvZBuffer<uint16_t> list{14, true, 0};
  SigmaCodes() {
    for (int32_t k = 0; k < 14; ++k) list.m_pData[k] = static_cast<uint16_t>((k << 12) | 4);
  }
  static void Put(BitWriter& w, int32_t d) {
    const int32_t k = BitLength(d < 0 ? -d : d);
    w.Put(static_cast<uint32_t>(k), 4);
    if (k > 0) w.Put(static_cast<uint32_t>(d >= 0 ? d : d + (1 << k) - 1), k);
  }
};

TEST(OrvBHJCameraCodingTest, SigmaLinesRoundTripAndTheLastLineIsZeros) {
  const int32_t width = 10;
  const int32_t height = 5;
  Image image = RandomImage(width, height, 13, 12);  // differences fit in 13 bits
  const int32_t initial = 4096;
  BitWriter w;
  int32_t firstCols[2][2] = {};
  for (int32_t y = 0; y < height - 1; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t pred;
      if (x < 2) {
        pred = y < 2 ? initial : firstCols[y & 1][x];
      } else {
        pred = image[y][x - 2];
      }
      SigmaCodes::Put(w, image[y][x] - pred);
      if (x < 2) firstCols[y & 1][x] = image[y][x];
    }
  }
  for (int i = 0; i < 4; ++i) w.Put(0, 8);
  const std::vector<uint8_t> stream = w.Finish();
  SigmaCodes codes;
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenSigma(&storage, Size(width, height), codes.list, initial));
  Image expected = image;
  expected[height - 1].assign(width, 0);
  EXPECT_EQ(DecodeLines(decoder, width, height), expected);
}

TEST(OrvBHJCameraCodingTest, SigmaOneRowModeContinuesAcrossCalls) {
  std::vector<int32_t> line(200);
  for (int32_t x = 0; x < 200; ++x) line[x] = 5000 + (x * 7) % 300;
  BitWriter w;
  for (int32_t repeat = 0; repeat < 2; ++repeat) {
    for (int32_t x = 0; x < 200; ++x) SigmaCodes::Put(w, line[x] - (x == 0 ? 3000 : line[x - 1]));
  }
  for (int i = 0; i < 4; ++i) w.Put(0, 8);
  const std::vector<uint8_t> stream = w.Finish();
  SigmaCodes codes;
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenSigma(&storage, Size(200, 1), codes.list, 3000));
  std::vector<uint16_t> part(100);
  for (int32_t call = 0; call < 4; ++call) {
    ASSERT_TRUE(decoder.GetLine(part.data(), 0, 100)) << call;
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(part[x], line[(call % 2) * 100 + x]) << call << " " << x;
  }
  EXPECT_EQ(decoder.m_pHuffmanDecoder->m_nRowParity, 0);  // flipped twice
}

// A storage whose reads fail with a file error once `good` bytes have been read.
class FailingStorage : public OrvZStorageMemBrowse {
 public:
  FailingStorage(const std::vector<uint8_t>& bytes, int32_t good)
      : OrvZStorageMemBrowse(bytes.data(), static_cast<int32_t>(bytes.size())), m_good(good) {}
  int32_t Read(void* buffer, int32_t* length) override {
    const int32_t allowed = m_good - GetPosition();
    if (allowed <= 0) {
      *length = 0;
      return ERR_FILE;
    }
    if (*length > allowed) *length = allowed;
    return OrvZStorageMemBrowse::Read(buffer, length);
  }

 private:
  int32_t m_good;
};

TEST(OrvBHJCameraCodingTest, EveryCodingStopsAtAFailureOfTheInput) {
  // The carry coding read as types 5 and 14, and the two-line Huffman rows: a read error after
  // the first 1024-byte window ends decoding with the input's code, not with invented lines.
  const Image image = RandomImage(200, 40, 12, 21);
  const std::vector<uint8_t> carry = EncodeCarry(image);
  CameraTable table;
  const std::vector<uint8_t> huffman = EncodePentax(image, table, 1000, true);
  OrvZBuffer<uint16_t> list(13, true, 0);
  for (int32_t s = 0; s < 13; ++s) {
    list.m_pData[s] = static_cast<uint16_t>((table.codes[s] << (16 - table.lengths[s])) | table.lengths[s]);
  }
  for (int32_t type : {5, 14, 10}) {
    SCOPED_TRACE(type);
    FailingStorage storage(type == 10 ? huffman : carry, 1500);
    OrvBHJLossLessDecoder decoder;
    const bool opened = type == 5    ? decoder.OpenOlympus(&storage, Size(200, 40))
                        : type == 14 ? decoder.OpenCarryCoded(&storage, Size(200, 40))
                                     : decoder.OpenTwoLineHuffman(&storage, Size(200, 40), list, 1000);
    ASSERT_TRUE(opened);
    const Image out = DecodeLines(decoder, 200, 40);
    ASSERT_LT(out.size(), 40u);
    for (size_t y = 0; y < out.size(); ++y) EXPECT_EQ(out[y], image[y]) << y;
    EXPECT_EQ(decoder.m_pHuffmanDecoder->m_nStopCode, static_cast<uint16_t>(OrvZStorage::ERR_FILE));
  }
}

TEST(OrvBHJCameraCodingTest, HeaderlessOpenersCheckTheirSizes) {
  const uint8_t data[4] = {};
  OrvZStorageMemBrowse storage(data, 4);
  OrvBHJLossLessDecoder decoder;
  EXPECT_FALSE(decoder.OpenOlympus(&storage, Size(0, 2)));
  EXPECT_FALSE(decoder.OpenOlympus(&storage, Size(4, 3)));
  EXPECT_FALSE(decoder.OpenOlympus(&storage, Size(0x7FFFFFFF, 2)));
  EXPECT_TRUE(decoder.OpenOlympus(&storage, Size(4, 2)));
  EXPECT_FALSE(decoder.OpenOlympus(&storage, Size(4, 2)));  // open already
}

}  // namespace
