// Lossless line decoding: one table of hand-made streams, each showing one rule of prediction,
// reconstruction, restarts, markers and the output layouts of the decoding types.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"
#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"
#include "cam3/OrvBH/OrvBHJReadBufferCache.h"
#include "tests/cam3/OrvBH/OrvBHJTestHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using orvbhtest::StreamWriter;

constexpr uint16_t kSentinel = 0xEEEE;

struct Call {
  bool result;
  std::vector<uint16_t> values;  // written from out[0]; everything after must stay untouched
  int32_t start = 0;
  int32_t count = -1;
};

struct Case {
  std::string name;
  int32_t precision, width, height, nf, predictor, pt, ri;
  std::function<void(StreamWriter&)> body;
  int32_t type;
  std::vector<Call> calls;
  bool bits16 = false;
  bool grayToRGB = false;
  int32_t hv = 0x11;
  uint16_t stopCode = 0;
  uint8_t pendingMarker = 0;
};

void RunCase(const Case& c, bool borrowed) {
  SCOPED_TRACE(c.name + (borrowed ? " (borrowed view)" : " (storage reads)"));
  StreamWriter w;
  w.Header(c.precision, c.width, c.height, c.nf, c.predictor, c.pt, c.ri, c.hv);
  c.body(w);
  OrvZStorageMemBrowse browse(w.bytes.data(), static_cast<int32_t>(w.bytes.size()));
  OrvZStorageMemoryWrite memory;
  memory.WriteExact(w.bytes.data(), static_cast<int32_t>(w.bytes.size()));
  memory.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZStorage* storage = borrowed ? static_cast<OrvZStorage*>(&memory) : &browse;
  OrvBHJLossLessDecoder decoder;
  decoder.m_bReadBits16 = c.bits16;
  decoder.m_bGrayToRGB = c.grayToRGB;
  ASSERT_TRUE(decoder.OpenWithType(storage, c.type, -1, -1));
  EXPECT_EQ(decoder.m_bBorrowed, borrowed);
  for (size_t i = 0; i < c.calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    const Call& call = c.calls[i];
    std::vector<uint16_t> out(256, kSentinel);
    EXPECT_EQ(decoder.GetLine(out.data(), call.start, call.count), call.result);
    for (size_t k = 0; k < out.size(); ++k) {
      if (k < call.values.size()) {
        EXPECT_EQ(out[k], call.values[k]) << "sample " << k;
      } else {
        ASSERT_EQ(out[k], kSentinel) << "written past the line at " << k;
      }
    }
  }
  EXPECT_EQ(decoder.m_pHuffmanDecoder->m_nStopCode, c.stopCode);
  if (c.pendingMarker != 0) {
    EXPECT_EQ(decoder.m_pHuffmanDecoder->m_pCache->m_nPendingMarker, c.pendingMarker);
  }
}

void Diffs(StreamWriter& w, std::initializer_list<int32_t> diffs) {
  for (int32_t d : diffs) w.Diff(d);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"first sample is 2^(P-Pt-1)",
                   12,
                   2,
                   1,
                   1,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 5});
                     w.End();
                   },
                   3,
                   {{true, {2048, 2053}}, {false, {}}}});
  cases.push_back({"first row from the left even with predictor 2, column 0 from above",
                   8,
                   3,
                   2,
                   1,
                   2,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 2, 1, 0, 3});
                     w.End();
                   },
                   3,
                   {{true, {128, 129, 131}}, {true, {129, 129, 134}}}});
  cases.push_back({"predictor 7 on Ra 3, Rb 4 gives 3",
                   8,
                   2,
                   2,
                   1,
                   7,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {-128, 4, 3, 0});
                     w.End();
                   },
                   3,
                   {{true, {0, 4}}, {true, {3, 3}}}});
  cases.push_back({"predictor 5 shifts Rb - Rc = -3 to -2",
                   8,
                   2,
                   2,
                   1,
                   5,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {-118, -3, 10, 0});
                     w.End();
                   },
                   3,
                   {{true, {10, 7}}, {true, {20, 18}}}});
  cases.push_back({"category 16 without 16 bits adds 32768",
                   16,
                   2,
                   1,
                   1,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, -32768});
                     w.End();
                   },
                   3,
                   {{true, {32768, 0}}}});
  Case bits16{"category 16 with 16 bits reads them",
              16,
              2,
              1,
              1,
              1,
              0,
              0,
              [](StreamWriter& w) {
                w.Diff(0);
                w.Bits(16, 5);
                w.Bits(0x8005, 16);
                w.End();
              },
              3,
              {{true, {32768, 5}}}};
  bits16.bits16 = true;
  cases.push_back(bits16);
  cases.push_back({"reconstruction wraps modulo 65536",
                   16,
                   3,
                   1,
                   1,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 32767, 1});
                     w.End();
                   },
                   3,
                   {{true, {32768, 65535, 0}}}});
  cases.push_back({"point transform 2 predicts reduced values and shifts the output",
                   12,
                   2,
                   1,
                   1,
                   1,
                   2,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 3});
                     w.End();
                   },
                   3,
                   {{true, {2048, 2060}}}});
  {
    Case restarts{"one restart interval per row: RST0 ... RST7, RST0",
                  8,
                  2,
                  10,
                  1,
                  6,
                  0,
                  2,
                  [](StreamWriter& w) {
                    for (int32_t row = 0; row < 10; ++row) {
                      Diffs(w, {1, 2});
                      if (row < 9) w.Marker(static_cast<uint8_t>(0xD0 + row % 8));
                    }
                    w.End();
                  },
                  3,
                  {}};
    for (int32_t row = 0; row < 10; ++row) restarts.calls.push_back({true, {129, 131}});
    restarts.calls.push_back({false, {}});
    cases.push_back(restarts);
  }
  cases.push_back({"a restart marker with the wrong number is accepted",
                   8,
                   2,
                   3,
                   1,
                   1,
                   0,
                   2,
                   [](StreamWriter& w) {
                     Diffs(w, {1, 2});
                     w.Marker(0xD5);
                     Diffs(w, {1, 2});
                     w.Marker(0xD1);
                     Diffs(w, {1, 2});
                     w.End();
                   },
                   3,
                   {{true, {129, 131}}, {true, {129, 131}}, {true, {129, 131}}}});
  Case dnl{"DNL at a restart point ends the line and stays pending",
           8,
           2,
           3,
           1,
           1,
           0,
           2,
           [](StreamWriter& w) {
             Diffs(w, {1, 2});
             w.Marker(0xDC);
             w.Bits(0x0004, 16);
             w.Bits(0x0003, 16);
             w.End();
           },
           3,
           {{false, {}}}};
  dnl.pendingMarker = 0xDC;
  cases.push_back(dnl);
  cases.push_back({"type 0 hands out a row as two lines",
                   8,
                   4,
                   1,
                   2,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 1, 1, 1, 1, 1, 1});
                     w.End();
                   },
                   0,
                   {{true, {128, 129, 129, 130}}, {true, {130, 131, 131, 132}}, {false, {}}}});
  cases.push_back({"type 0 with an odd start begins with component 1",
                   8,
                   4,
                   1,
                   2,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 1, 1, 1, 1, 1, 1});
                     w.End();
                   },
                   0,
                   {{true, {129, 129}, 1, 2}}});
  cases.push_back({"type 3 writes RGB triplets",
                   8,
                   2,
                   1,
                   3,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 2, 1, 1, 1});
                     w.End();
                   },
                   3,
                   {{true, {128, 129, 130, 129, 130, 131}}}});
  Case gray{"type 3 on two components writes gray pixels whatever the count",
            8,
            2,
            1,
            2,
            1,
            0,
            0,
            [](StreamWriter& w) {
              Diffs(w, {0, 2, 1, 1});
              w.End();
            },
            3,
            {{true, {128, 128, 128, 130, 130, 130, 129, 129, 129, 131, 131, 131}, 0, 1}}};
  gray.grayToRGB = true;
  cases.push_back(gray);
  cases.push_back({"type 3 on two components without gray pixels is refused",
                   8,
                   2,
                   1,
                   2,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 2, 1, 1});
                     w.End();
                   },
                   3,
                   {{false, {}}}});
  cases.push_back({"type 18 writes the even line, then the odd line",
                   8,
                   2,
                   1,
                   4,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 2, 3, 1, 1, 1, 1});
                     w.End();
                   },
                   18,
                   {{true, {128, 129, 129, 130, 130, 131, 131, 132}, 0, 4}}});
  cases.push_back({"type 18 with a partial line is refused",
                   8,
                   2,
                   1,
                   4,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 2, 3, 1, 1, 1, 1});
                     w.End();
                   },
                   18,
                   {{false, {}, 0, 2}, {false, {}, 1, 3}}});
  cases.push_back({"types 1 and 6 on four components are refused",
                   8,
                   2,
                   1,
                   4,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 2, 3, 1, 1, 1, 1});
                     w.End();
                   },
                   1,
                   {{false, {}, 0, 4}}});
  cases.push_back({"type 1 predicts column 0 from above and the rest from the left",
                   8,
                   2,
                   2,
                   2,
                   7,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 0, 1, 2, 5, 5, 0, 0});
                     w.End();
                   },
                   1,
                   {{true, {128, 128, 129, 130}, 0, 4}, {true, {133, 133, 133, 133}, 0, 4}}});
  Case sampling{"sampling factors other than 1 are refused",
                8,
                2,
                1,
                1,
                1,
                0,
                0,
                [](StreamWriter& w) {
                  Diffs(w, {0, 0});
                  w.End();
                },
                3,
                {{false, {}}}};
  sampling.hv = 0x21;
  cases.push_back(sampling);
  cases.push_back({"start and count are clamped to the line",
                   8,
                   3,
                   2,
                   1,
                   1,
                   0,
                   0,
                   [](StreamWriter& w) {
                     Diffs(w, {0, 1, 1, 0, 1, 1});
                     w.End();
                   },
                   3,
                   {{true, {130}, 2, 100}, {true, {}, 7, 5}}});
  Case unassigned{"a code that no table entry reaches is corrupt data",
                  8,
                  3,
                  1,
                  1,
                  1,
                  0,
                  0,
                  [](StreamWriter& w) {
                    w.Diff(0);
                    w.Bits(31, 5);
                    w.Diff(0);
                    w.End();
                  },
                  3,
                  {{false, {}}}};
  unassigned.stopCode = 0x2000;
  cases.push_back(unassigned);
  return cases;
}

TEST(OrvBHJLossLessDecoderTest, CasesThroughStorageReads) {
  for (const Case& c : Cases()) RunCase(c, false);
}

TEST(OrvBHJLossLessDecoderTest, CasesThroughABorrowedView) {
  for (const Case& c : Cases()) RunCase(c, true);
}

TEST(OrvBHJLossLessDecoderTest, OpenChecksFrameKindAndComponentCount) {
  StreamWriter w;
  w.Header(8, 2, 1, 3, 1, 0, 0);
  for (int i = 0; i < 6; ++i) w.Diff(0);
  w.End();
  OrvZStorageMemBrowse storage(w.bytes.data(), static_cast<int32_t>(w.bytes.size()));
  for (int32_t type : {0, 1, 2, 18}) {
    OrvBHJLossLessDecoder decoder;
    storage.Seek(0, OrvZStorage::ORIGIN_START);
    EXPECT_FALSE(decoder.OpenWithType(&storage, type, -1, -1)) << type;
    EXPECT_EQ(decoder.m_pHuffmanDecoder, nullptr);
  }
  OrvBHJLossLessDecoder decoder;
  storage.Seek(0, OrvZStorage::ORIGIN_START);
  EXPECT_TRUE(decoder.OpenWithType(&storage, 3, -1, -1));
  EXPECT_FALSE(decoder.OpenWithType(&storage, 3, -1, -1));  // open already

  std::vector<uint8_t> baseline = w.bytes;
  baseline[3] = 0xC0;  // a sequential frame
  OrvZStorageMemBrowse other(baseline.data(), static_cast<int32_t>(baseline.size()));
  OrvBHJLossLessDecoder refused;
  EXPECT_FALSE(refused.OpenWithType(&other, 3, -1, -1));
  EXPECT_FALSE(refused.GetLine(nullptr, 0, -1));
}

TEST(OrvBHJLossLessDecoderTest, NullOutputDecodesTheLine) {
  StreamWriter w;
  w.Header(8, 2, 2, 1, 1, 0, 0);
  for (int32_t d : {1, 1, 2, 2}) w.Diff(d);
  w.End();
  OrvZStorageMemBrowse storage(w.bytes.data(), static_cast<int32_t>(w.bytes.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenWithType(&storage, 3, -1, -1));
  EXPECT_TRUE(decoder.GetLine(nullptr, 0, -1));
  uint16_t line[2] = {};
  EXPECT_TRUE(decoder.GetLine(line, 0, -1));
  EXPECT_EQ(line[0], 131);
  EXPECT_EQ(line[1], 133);
}

TEST(OrvBHJLossLessDecoderTest, DataCutShortEndsDecodingWithoutInventedRows) {
  // The encoder's stream without its last bytes: the rows whose bits are all there decode, the
  // first row that would need bits past the end is not handed out.
  const std::vector<uint16_t> samples = orvbhtest::RandomSamples(64 * 8, 12, 0, 5);
  OrvBHJLossLessEncoder::Options options;
  options.m_nPrecision = 12;
  std::vector<uint8_t> stream = orvbhtest::Encode(samples, 64, 8, 1, options);
  ASSERT_FALSE(stream.empty());
  stream.resize(stream.size() - 40);
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  ASSERT_TRUE(decoder.OpenWithType(&storage, 3, -1, -1));
  int32_t good = 0;
  std::vector<uint16_t> line(64);
  while (good < 8 && decoder.GetLine(line.data(), 0, -1)) {
    EXPECT_TRUE(std::equal(line.begin(), line.end(), samples.begin() + 64 * good)) << "row " << good;
    ++good;
  }
  EXPECT_GE(good, 4);
  EXPECT_LT(good, 8);
  EXPECT_FALSE(decoder.GetLine(line.data(), 0, -1));
}

}  // namespace
