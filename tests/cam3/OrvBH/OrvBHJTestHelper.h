// Test-side tools for the lossless codec tests: a writer of hand-made lossless JPEG streams (any
// difference, marker or restart at any point, one fixed table of 5-bit codes: the code of category
// c is c), an image reader over a vector of samples, and the round trip through our encoder and
// decoder.
#pragma once

#include "cam3/OrvBH/OrvBHJImageReader.h"
#include "cam3/OrvBH/OrvBHJLossLessEncoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvbhtest {

class StreamWriter {
 public:
  // SOI, SOF3 (sampling factors `hv` for every component), the 5-bit table as table 0, DRI when
  // ri > 0, SOS with every component on table 0.
  void Header(int32_t precision, int32_t width, int32_t height, int32_t nf, int32_t predictor, int32_t pt, int32_t ri,
              int32_t hv = 0x11);
  // One difference: category and extra bits (category 16 carries 16 bits only when `bits16`).
  void Diff(int32_t d, bool bits16 = false);
  void Bits(uint32_t value, int32_t count);
  // Pads to a byte with 1-bits and writes FF code.
  void Marker(uint8_t code);
  void End() { Marker(0xD9); }
  std::vector<uint8_t> bytes;

 private:
  void Byte(uint8_t b) { bytes.push_back(b); }
  void Word(int32_t w) {
    Byte(static_cast<uint8_t>(w >> 8));
    Byte(static_cast<uint8_t>(w));
  }
  uint64_t m_acc = 0;
  int32_t m_count = 0;
};

// Rows of interleaved samples (16 bits each).
class VectorReader : public OrvBHJImageReader {
 public:
  VectorReader(std::vector<uint16_t> samples, int32_t width, int32_t height, int32_t nf)
      : m_samples(std::move(samples)), m_width(width), m_height(height), m_nf(nf) {}
  bool GetImageInfo(ORVBHJIMAGEINFO* info) override;
  uint16_t ReadLine(int32_t row, void* destination) override;

 private:
  std::vector<uint16_t> m_samples;
  int32_t m_width, m_height, m_nf;
};

// Our encoder's stream of the samples; empty when the encoder refused.
std::vector<uint8_t> Encode(const std::vector<uint16_t>& samples, int32_t width, int32_t height, int32_t nf,
                            const OrvBHJLossLessEncoder::Options& options);

// Decodes every row through the standard path of the decoder (any predictor, point transform and
// component count); the samples in encoder order, or empty on any failure.
std::vector<uint16_t> DecodeStandard(const std::vector<uint8_t>& stream);

// Random samples of `precision` bits with the low `pt` bits clear.
std::vector<uint16_t> RandomSamples(size_t count, int32_t precision, int32_t pt, uint32_t seed);

}  // namespace orvbhtest
