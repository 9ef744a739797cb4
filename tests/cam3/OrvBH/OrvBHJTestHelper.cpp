#include "tests/cam3/OrvBH/OrvBHJTestHelper.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"
#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"

#include <cstring>
#include <random>

namespace orvbhtest {

void StreamWriter::Header(int32_t precision, int32_t width, int32_t height, int32_t nf, int32_t predictor, int32_t pt,
                          int32_t ri, int32_t hv) {
  Word(0xFFD8);
  Word(0xFFC3);
  Word(8 + 3 * nf);
  Byte(static_cast<uint8_t>(precision));
  Word(height);
  Word(width);
  Byte(static_cast<uint8_t>(nf));
  for (int32_t c = 0; c < nf; ++c) {
    Byte(static_cast<uint8_t>(c + 1));
    Byte(static_cast<uint8_t>(hv));
    Byte(0);
  }
  Word(0xFFC4);
  Word(2 + 1 + 16 + 17);
  Byte(0);
  for (int32_t i = 0; i < 16; ++i) Byte(i == 4 ? 17 : 0);
  for (int32_t s = 0; s < 17; ++s) Byte(static_cast<uint8_t>(s));
  if (ri > 0) {
    Word(0xFFDD);
    Word(4);
    Word(ri);
  }
  Word(0xFFDA);
  Word(6 + 2 * nf);
  Byte(static_cast<uint8_t>(nf));
  for (int32_t c = 0; c < nf; ++c) {
    Byte(static_cast<uint8_t>(c + 1));
    Byte(0);
  }
  Byte(static_cast<uint8_t>(predictor));
  Byte(0);
  Byte(static_cast<uint8_t>(pt));
}

void StreamWriter::Bits(uint32_t value, int32_t count) {
  for (int32_t i = count - 1; i >= 0; --i) {
    m_acc = (m_acc << 1) | ((value >> i) & 1);
    if (++m_count == 8) {
      const uint8_t b = static_cast<uint8_t>(m_acc);
      Byte(b);
      if (b == 0xFF) Byte(0);
      m_count = 0;
      m_acc = 0;
    }
  }
}

void StreamWriter::Diff(int32_t d, bool bits16) {
  if (d == -32768 || d == 32768) {
    Bits(16, 5);
    if (bits16) Bits(static_cast<uint32_t>(d) & 0xFFFF, 16);
    return;
  }
  const int32_t magnitude = d < 0 ? -d : d;
  int32_t category = 0;
  while ((magnitude >> category) != 0) ++category;
  Bits(static_cast<uint32_t>(category), 5);
  Bits(static_cast<uint32_t>(d >= 0 ? d : d + (1 << category) - 1), category);
}

void StreamWriter::Marker(uint8_t code) {
  while (m_count != 0) Bits(1, 1);
  Byte(0xFF);
  Byte(code);
}

bool VectorReader::GetImageInfo(ORVBHJIMAGEINFO* info) {
  info->m_nWidth = m_width;
  info->m_nHeight = m_height;
  info->m_nComponents = m_nf;
  info->m_nPrecision = 16;
  return true;
}

uint16_t VectorReader::ReadLine(int32_t row, void* destination) {
  if (row < 0 || row >= m_height || destination == nullptr) return 0xFFFF;
  const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_nf);
  std::memcpy(destination, m_samples.data() + n * static_cast<size_t>(row), n * sizeof(uint16_t));
  return 0;
}

std::vector<uint8_t> Encode(const std::vector<uint16_t>& samples, int32_t width, int32_t height, int32_t nf,
                            const OrvBHJLossLessEncoder::Options& options) {
  VectorReader reader(samples, width, height, nf);
  OrvZStorageMemoryWrite storage;
  OrvBHJLossLessEncoder encoder;
  encoder.SetStorage(&storage);
  encoder.SetImageReader(&reader);
  encoder.SetOptions(options);
  if (encoder.Encode(true) != 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(storage.GetSize()));
  std::memcpy(out.data(), storage.GetData(), out.size());
  return out;
}

std::vector<uint16_t> DecodeStandard(const std::vector<uint8_t>& stream) {
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvBHJLossLessDecoder decoder;
  if (!decoder.OpenWithType(&storage, -1, -1, -1)) return {};
  OrvBHJLosslessHaffmanDecoder* huffman = decoder.m_pHuffmanDecoder;
  const int32_t width = decoder.m_Frame.m_nMCUsPerLine;
  const int32_t height = decoder.m_Frame.m_nMCURows;
  const int32_t nf = decoder.m_Frame.m_nComponents;
  const int32_t pt = huffman->m_nPointTransform;
  std::vector<uint16_t> out;
  int32_t* lines[4] = {};
  for (int32_t y = 0; y < height; ++y) {
    if (!huffman->DecodeRow(false, lines)) return {};
    for (int32_t x = 0; x < width; ++x) {
      for (int32_t c = 0; c < nf; ++c) out.push_back(static_cast<uint16_t>((lines[c][x] << pt) & 0xFFFF));
    }
  }
  if (huffman->DecodeRow(false, lines)) return {};  // nothing after the last row
  return out;
}

std::vector<uint16_t> RandomSamples(size_t count, int32_t precision, int32_t pt, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint16_t> samples(count);
  const uint32_t mask = ((1u << precision) - 1) & ~((1u << pt) - 1);
  // A smooth ramp with noise, so that predictors see both small and large differences.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t base = static_cast<uint32_t>((i * 37) % (1u << precision));
    const uint32_t noise = random() % ((i % 97 == 0) ? (1u << precision) : 64u);
    samples[i] = static_cast<uint16_t>((base + noise) & mask);
  }
  return samples;
}

}  // namespace orvbhtest
