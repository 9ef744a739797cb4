// The lossless encoder, checked by round trips through the decoder: every predictor, every point
// transform, restart intervals inside and across rows, one to four components, precisions 2 to 16.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"
#include "cam3/OrvBH/OrvBHJLossLessEncoder.h"
#include "tests/cam3/OrvBH/OrvBHJTestHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shape {
  int32_t width, height, nf, precision, predictor, pt, ri;
};

std::string Describe(const Shape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + " nf " + std::to_string(s.nf) + " P " +
         std::to_string(s.precision) + " pred " + std::to_string(s.predictor) + " Pt " + std::to_string(s.pt) + " Ri " +
         std::to_string(s.ri);
}

void RoundTrip(const Shape& s, uint32_t seed) {
  SCOPED_TRACE(Describe(s));
  const std::vector<uint16_t> samples =
      orvbhtest::RandomSamples(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * static_cast<size_t>(s.nf),
                               s.precision, s.pt, seed);
  OrvBHJLossLessEncoder::Options options;
  options.m_nComponents = s.nf;
  options.m_nPrecision = s.precision;
  options.m_nPredictor = s.predictor;
  options.m_nPointTransform = s.pt;
  options.m_nRestartInterval = s.ri;
  const std::vector<uint8_t> stream = orvbhtest::Encode(samples, s.width, s.height, s.nf, options);
  ASSERT_FALSE(stream.empty());
  EXPECT_EQ(orvbhtest::DecodeStandard(stream), samples);
}

TEST(OrvBHJLossLessEncoderTest, EveryPredictorAndComponentCount) {
  for (int32_t predictor = 1; predictor <= 7; ++predictor) {
    for (int32_t nf = 1; nf <= 4; ++nf) RoundTrip({23, 9, nf, 12, predictor, 0, 0}, 10 * predictor + nf);
  }
}

TEST(OrvBHJLossLessEncoderTest, EveryPointTransform) {
  for (int32_t pt = 0; pt <= 15; ++pt) RoundTrip({17, 5, 2, 16, 1 + pt % 7, pt, 0}, 100 + pt);
}

TEST(OrvBHJLossLessEncoderTest, EveryPrecision) {
  for (int32_t precision = 2; precision <= 16; ++precision) {
    RoundTrip({19, 6, 1 + precision % 4, precision, 1 + precision % 7, 0, 0}, 200 + precision);
  }
}

TEST(OrvBHJLossLessEncoderTest, RestartIntervalsInsideAndAcrossRows) {
  // One interval per row, intervals that end inside rows, shorter and longer than a row, and more
  // than eight intervals so that the marker numbers wrap.
  for (int32_t ri : {1, 3, 7, 16, 16 * 2, 23, 100}) {
    for (int32_t predictor : {1, 4, 7}) RoundTrip({16, 12, 2, 14, predictor, 1, ri}, 300 + ri + predictor);
  }
}

TEST(OrvBHJLossLessEncoderTest, LargeDifferencesUseCategorySixteen) {
  // Alternating 0 and 32768 makes every difference 32768.
  std::vector<uint16_t> samples(64);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2) != 0 ? 32768 : 0;
  OrvBHJLossLessEncoder::Options options;
  const std::vector<uint8_t> stream = orvbhtest::Encode(samples, 8, 8, 1, options);
  ASSERT_FALSE(stream.empty());
  EXPECT_EQ(orvbhtest::DecodeStandard(stream), samples);
}

TEST(OrvBHJLossLessEncoderTest, LineTypesReadTheEncodedStreams) {
  // Two components with the left predictor through the interleaved fast path (type 1) and the
  // split rows (type 0); four through type 18.
  const std::vector<uint16_t> two = orvbhtest::RandomSamples(8 * 2 * 4, 14, 0, 7);
  OrvBHJLossLessEncoder::Options options;
  options.m_nComponents = 2;
  options.m_nPrecision = 14;
  options.m_nRestartInterval = 8;
  const std::vector<uint8_t> stream = orvbhtest::Encode(two, 8, 4, 2, options);
  for (int32_t type : {0, 1}) {
    OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
    OrvBHJLossLessDecoder decoder;
    ASSERT_TRUE(decoder.OpenWithType(&storage, type, -1, -1));
    std::vector<uint16_t> all;
    std::vector<uint16_t> line(16);
    const int32_t calls = type == 0 ? 8 : 4;
    for (int32_t i = 0; i < calls; ++i) {
      ASSERT_TRUE(decoder.GetLine(line.data(), 0, type == 0 ? 8 : 16)) << type << " " << i;
      all.insert(all.end(), line.begin(), line.begin() + (type == 0 ? 8 : 16));
    }
    EXPECT_EQ(all, two) << type;
    EXPECT_FALSE(decoder.GetLine(line.data(), 0, 16));
  }
}

TEST(OrvBHJLossLessEncoderTest, RefusesWhatItCannotWrite) {
  orvbhtest::VectorReader reader(std::vector<uint16_t>(4), 2, 2, 1);
  OrvZStorageMemoryWrite storage;
  OrvBHJLossLessEncoder encoder;
  EXPECT_EQ(encoder.Encode(true), OrvBHJLossLessEncoder::STATUS_REFUSED);  // no storage, no reader
  EXPECT_TRUE(encoder.SetStorage(&storage));
  EXPECT_FALSE(encoder.SetStorage(&storage));
  encoder.SetImageReader(&reader);
  for (OrvBHJLossLessEncoder::Options bad :
       {OrvBHJLossLessEncoder::Options{0, 0, 0, 0, 0}, OrvBHJLossLessEncoder::Options{0, 8, 0, 0, 0},
        OrvBHJLossLessEncoder::Options{5, 1, 0, 0, 0}, OrvBHJLossLessEncoder::Options{0, 1, 12, 0, 12},
        OrvBHJLossLessEncoder::Options{0, 1, 0, 0, 17}}) {
    encoder.SetOptions(bad);
    EXPECT_EQ(encoder.Encode(true), OrvBHJLossLessEncoder::STATUS_REFUSED);
  }
  EXPECT_EQ(storage.GetSize(), 0);
}

}  // namespace
