#include "OrvBasicLibs/OrvZ/OrvZDecompressorKodak.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t kChunk = 256;         // values per chunk of kind 32803
constexpr int32_t kBlock = 128;         // columns per block of kind 6
constexpr int32_t kPackedGroup = 8;     // values per group of the packed fallback
constexpr int32_t kPackedBytes = 12;    // bytes of one packed group
constexpr int32_t kLargestLength = 12;  // a longer length in a chunk of kind 32803 means packed

// The JPEG rule: d as it is when its top bit is set, else d + 1 - 2^n.
int32_t Extend(uint32_t d, int32_t n) {
  if (n == 0) return 0;
  return (d & (1u << (n - 1))) != 0 ? static_cast<int32_t>(d) : static_cast<int32_t>(d) + 1 - (1 << n);
}

// A bit buffer taken from the low end, with a second buffer that marks the bits which stand for
// bytes behind the end of the data.
struct LsbBits {
  uint64_t bits = 0;
  uint64_t missing = 0;
  int32_t valid = 0;

  // Places byte `b` at bit offset `at` above the low end.
  void Put(uint8_t b, bool real, int32_t at) {
    bits |= uint64_t{b} << at;
    if (!real) missing |= uint64_t{0xFF} << at;
  }
  // Takes n bits (0 to 16); *overrun is set when one of them was missing.
  uint32_t Take(int32_t n, bool* overrun) {
    const uint64_t mask = (uint64_t{1} << n) - 1;
    const uint32_t d = static_cast<uint32_t>(bits & mask);
    if ((missing & mask) != 0) *overrun = true;
    bits >>= n;
    missing >>= n;
    valid -= n;
    return d;
  }
};

// One big-endian 16-bit word at the top of the valid bits: its low byte first, then its high byte.
void PutWord(OrvZDecompressorKodak::OrvZDCKodakReader* reader, LsbBits* buffer, int32_t at) {
  uint8_t b0 = 0;
  uint8_t b1 = 0;
  const bool real0 = reader->NextByte(&b0);
  const bool real1 = reader->NextByte(&b1);
  buffer->Put(b1, real1, at);
  buffer->Put(b0, real0, at + 8);
}

}  // namespace

OrvZDecompressorKodak::OrvZDecompressorKodak() = default;

OrvZDecompressorKodak::~OrvZDecompressorKodak() = default;

int16_t OrvZDecompressorKodak::Open(OrvZStorage* storage, int32_t value, int32_t kind, uint64_t size, bool bigEndian) {
  if (m_bOpen || storage == nullptr) return -1;
  if (kind != 2 && kind != KIND_YCBCR && kind != KIND_CFA) return -1;
  const int32_t width = static_cast<int32_t>(size & 0xFFFFFFFFu);
  const int32_t height = static_cast<int32_t>(size >> 32);
  if (width <= 0 || height <= 0 || width == INT32_MAX) return -1;
  auto* reader = new (std::nothrow) OrvZDCKodakReader(storage);
  if (reader == nullptr) return -3;
  m_Reader.SetContents(reader, sizeof(*reader));
  m_nValue = value;
  m_nKind = kind;
  m_nWidth = width;
  m_nHeight = height;
  m_nByteOrder = bigEndian;
  // Kind 2 (RGB) has no line decoder; the reader stays until Close.
  if (kind == 2) return -1;
  m_nEvenWidth = width + (width & 1);
  m_nLinesDone = 0;
  m_nError = 0;
  if (kind == KIND_YCBCR && m_SecondRow.Create(m_nEvenWidth) == nullptr) {
    m_Reader.SetContents(nullptr, 0);
    return -3;
  }
  if (m_OutCurve.Create(4096) == nullptr) {
    m_SecondRow.DeleteFunc();
    m_Reader.SetContents(nullptr, 0);
    return -3;
  }
  for (int32_t v = 0; v < 4096; ++v) m_OutCurve.m_pData[v] = static_cast<uint16_t>(v);
  m_bOpen = true;
  return 0;
}

int16_t OrvZDecompressorKodak::GetLine(void* out) {
  if (!m_bOpen || m_nLinesDone >= m_nHeight || out == nullptr) return -1;
  if (m_nError != 0) return m_nError;
  const int16_t status = m_nKind == KIND_CFA ? DecodeCFALine(static_cast<uint16_t*>(out))
                                             : DecodeYCbCrLine(static_cast<KodakYCbCr48*>(out));
  if (status == 0) ++m_nLinesDone;
  return status;
}

int16_t OrvZDecompressorKodak::Close() {
  m_Reader.SetContents(nullptr, 0);
  m_SecondRow.DeleteFunc();
  m_OutCurve.DeleteFunc();
  m_bOpen = false;
  return -1;
}

uint16_t OrvZDecompressorKodak::Curve(int32_t predicted) const {
  const int32_t length = m_OutCurve.m_pData != nullptr ? m_OutCurve.UsedOrCount() : 0;
  if (length <= 0) return static_cast<uint16_t>(std::clamp(predicted, 0, 0xFFFF));
  return m_OutCurve.m_pData[std::clamp(predicted, 0, length - 1)];
}

bool OrvZDecompressorKodak::ReadPacked(uint16_t* out, int32_t count) {
  OrvZDCKodakReader* reader = Reader();
  bool complete = true;
  for (int32_t start = 0; start < count; start += kPackedGroup) {
    uint8_t bytes[kPackedBytes];
    for (uint8_t& b : bytes) complete = reader->NextByte(&b) && complete;
    uint32_t w[6];
    for (int32_t i = 0; i < 6; ++i) {
      const uint32_t first = bytes[2 * i];
      const uint32_t second = bytes[2 * i + 1];
      w[i] = m_nByteOrder ? (first << 8) | second : (second << 8) | first;
    }
    int32_t values[kPackedGroup];
    values[0] = static_cast<int32_t>(((w[0] >> 12) << 8) | ((w[2] >> 12) << 4) | (w[4] >> 12));
    values[1] = static_cast<int32_t>(((w[1] >> 12) << 8) | ((w[3] >> 12) << 4) | (w[5] >> 12));
    for (int32_t i = 0; i < 6; ++i) values[2 + i] = static_cast<int32_t>(w[i] & 0xFFF);
    const int32_t n = std::min(kPackedGroup, count - start);
    for (int32_t i = 0; i < n; ++i) out[start + i] = Curve(values[i]);
  }
  return complete;
}

int16_t OrvZDecompressorKodak::DecodeCFALine(uint16_t* out) {
  OrvZDCKodakReader* reader = Reader();
  if (reader == nullptr) return -1;
  bool overrun = false;
  for (int32_t column = 0; column < m_nWidth; column += kChunk) {
    const int32_t len = std::min(kChunk, m_nWidth - column);
    const int32_t start = reader->GetPosition();
    uint8_t lengths[kChunk + 1];
    bool lengthsComplete = true;
    bool packed = false;
    for (int32_t i = 0; i < len; i += 2) {
      uint8_t b = 0;
      lengthsComplete = reader->NextByte(&b) && lengthsComplete;
      lengths[i] = b & 15;
      lengths[i + 1] = b >> 4;
      packed = packed || lengths[i] > kLargestLength || (i + 1 < len && lengths[i + 1] > kLargestLength);
    }
    if (packed) {
      reader->SetPosition(start);
      if (!ReadPacked(out + column, len)) overrun = true;
      continue;
    }
    if (!lengthsComplete) overrun = true;
    LsbBits buffer;
    int32_t predictor[2] = {0, 0};
    if (len % 8 == 4) {
      PutWord(reader, &buffer, 0);
      buffer.valid = 16;
    }
    for (int32_t k = 0; k < len; ++k) {
      const int32_t n = lengths[k];
      if (buffer.valid < n) {
        // Two big-endian words, the first below the second.
        PutWord(reader, &buffer, buffer.valid);
        PutWord(reader, &buffer, buffer.valid + 16);
        buffer.valid += 32;
      }
      const uint32_t d = buffer.Take(n, &overrun);
      predictor[k & 1] += Extend(d, n);
      out[column + k] = Curve(predictor[k & 1]);
    }
  }
  if (overrun) m_nError = static_cast<int16_t>(OrvZStorage::ERR_END_OF_DATA);
  return m_nError;
}

int16_t OrvZDecompressorKodak::DecodeYCbCrLine(KodakYCbCr48* out) {
  KodakYCbCr48* second = m_SecondRow.m_pData;
  if ((m_nLinesDone & 1) != 0) {
    std::copy(second, second + m_nWidth, out);
    return 0;
  }
  OrvZDCKodakReader* reader = Reader();
  if (reader == nullptr || second == nullptr) return -1;
  bool overrun = false;
  for (int32_t column = 0; column < m_nEvenWidth; column += kBlock) {
    const int32_t position = reader->GetPosition();
    if ((position & 3) != 0) reader->SetPosition((position | 3) + 1);
    const int32_t count = std::min(((m_nEvenWidth - column) * 3 + 3) & ~3, kBlock * 3);
    const int32_t end = std::min(column + kBlock, m_nEvenWidth);
    // Three lengths per column; the rest of the last byte pads the block.
    const int32_t used = (end - column) * 3;
    uint8_t lengths[kBlock * 3];
    for (int32_t i = 0; i < count; i += 2) {
      uint8_t b = 0;
      if (!reader->NextByte(&b) && i < used) overrun = true;
      lengths[i] = b & 15;
      lengths[i + 1] = b >> 4;
    }
    LsbBits buffer;
    int32_t y[2] = {0, 0};
    int32_t cb = 0;
    int32_t cr = 0;
    const uint8_t* length = lengths;
    for (int32_t c = column; c < end; c += 2) {
      int32_t e[6];
      for (int32_t& diff : e) {
        const int32_t n = *length++;
        if (buffer.valid < n) {
          PutWord(reader, &buffer, buffer.valid);
          buffer.valid += 16;
        }
        diff = Extend(buffer.Take(n, &overrun), n);
      }
      const int32_t y00 = y[0] + e[0];
      const int32_t y01 = y00 + e[1];
      const int32_t y10 = y[1] + e[2];
      const int32_t y11 = y10 + e[3];
      y[0] = y01;
      y[1] = y11;
      cb += e[4];
      cr += e[5];
      const auto pixel = [cb, cr](int32_t luma) {
        return KodakYCbCr48{static_cast<int16_t>(luma), static_cast<int16_t>(cb), static_cast<int16_t>(cr)};
      };
      out[c] = pixel(y00);
      second[c] = pixel(y10);
      if (c + 1 < m_nWidth) {
        out[c + 1] = pixel(y01);
        second[c + 1] = pixel(y11);
      }
    }
  }
  if (overrun) m_nError = static_cast<int16_t>(OrvZStorage::ERR_END_OF_DATA);
  return m_nError;
}
