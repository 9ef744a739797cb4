#include "cam3/OrvBH/OrvBHJLossLessEncoder.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "cam3/OrvBH/OrvBHJImageReader.h"
#include "cam3/OrvBH/OrvBHJPredictor.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes to the storage through a 64 KiB buffer; remembers the first failing write.
class ByteSink {
 public:
  explicit ByteSink(OrvZStorage* storage) : m_pStorage(storage) {}
  bool Ok() const { return m_nStatus == 0; }
  int32_t Status() const { return m_nStatus; }
  void Put(uint8_t b) {
    m_buffer[m_nUsed++] = b;
    if (m_nUsed == sizeof(m_buffer)) Flush();
  }
  void PutWord(int32_t w) {
    Put(static_cast<uint8_t>(w >> 8));
    Put(static_cast<uint8_t>(w));
  }
  void Flush() {
    if (m_nUsed > 0 && m_nStatus == 0) m_nStatus = m_pStorage->WriteExact(m_buffer, m_nUsed);
    m_nUsed = 0;
  }

 private:
  OrvZStorage* m_pStorage;
  uint8_t m_buffer[65536];
  int32_t m_nUsed = 0;
  int32_t m_nStatus = 0;
};

// Entropy-coded bits, most significant first, with FF 00 stuffing.
class BitSink {
 public:
  explicit BitSink(ByteSink* bytes) : m_pBytes(bytes) {}
  void Put(uint32_t code, int32_t length) {
    if (length <= 0) return;
    m_nAcc = (m_nAcc << length) | (code & ((1u << length) - 1));
    m_nCount += length;
    while (m_nCount >= 8) {
      const uint8_t b = static_cast<uint8_t>(m_nAcc >> (m_nCount - 8));
      m_pBytes->Put(b);
      if (b == 0xFF) m_pBytes->Put(0);
      m_nCount -= 8;
    }
  }
  // Pads the last byte with 1-bits.
  void Align() {
    if (m_nCount > 0) Put((1u << (8 - m_nCount)) - 1, 8 - m_nCount);
  }

 private:
  ByteSink* m_pBytes;
  uint64_t m_nAcc = 0;
  int32_t m_nCount = 0;
};

// Code lengths from symbol frequencies, limited to 16 bits, with one reserved code point so that
// no code consists of 1-bits only (the procedure of the JPEG standard's informative annex).
void MakeTable(const int64_t frequencies[17], int32_t counts[16], uint8_t symbols[17], int32_t* symbolCount,
               uint32_t codes[17], int32_t lengths[17]) {
  int64_t freq[18];
  std::copy_n(frequencies, 17, freq);
  freq[17] = 1;  // the reserved code point
  int32_t codeSize[18] = {};
  int32_t others[18];
  std::fill_n(others, 18, -1);
  for (;;) {
    int32_t c1 = -1;
    int32_t c2 = -1;
    for (int32_t i = 0; i < 18; ++i) {
      if (freq[i] == 0) continue;
      if (c1 < 0 || freq[i] <= freq[c1]) c1 = i;
    }
    for (int32_t i = 0; i < 18; ++i) {
      if (freq[i] == 0 || i == c1) continue;
      if (c2 < 0 || freq[i] <= freq[c2]) c2 = i;
    }
    if (c2 < 0) break;
    freq[c1] += freq[c2];
    freq[c2] = 0;
    ++codeSize[c1];
    while (others[c1] >= 0) {
      c1 = others[c1];
      ++codeSize[c1];
    }
    others[c1] = c2;
    ++codeSize[c2];
    while (others[c2] >= 0) {
      c2 = others[c2];
      ++codeSize[c2];
    }
  }
  int32_t bits[40] = {};
  for (int32_t i = 0; i < 18; ++i) {
    if (codeSize[i] > 0) ++bits[codeSize[i]];
  }
  for (int32_t i = 39; i > 16; --i) {
    while (bits[i] > 0) {
      int32_t j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }
  int32_t last = 16;
  while (last > 0 && bits[last] == 0) --last;
  if (last > 0) --bits[last];  // drop the reserved code point (it sorts last)
  // Symbols by code size, then value; the sizes after limiting follow that order.
  int32_t n = 0;
  for (int32_t size = 1; size < 40; ++size) {
    for (int32_t s = 0; s < 17; ++s) {
      if (codeSize[s] == size) symbols[n++] = static_cast<uint8_t>(s);
    }
  }
  *symbolCount = 0;
  for (int32_t len = 1; len <= 16; ++len) {
    counts[len - 1] = bits[len];
    *symbolCount += bits[len];
  }
  std::fill_n(lengths, 17, 0);
  uint32_t code = 0;
  int32_t k = 0;
  for (int32_t len = 1; len <= 16; ++len) {
    for (int32_t i = 0; i < counts[len - 1]; ++i, ++k) {
      codes[symbols[k]] = code++;
      lengths[symbols[k]] = len;
    }
    code <<= 1;
  }
}

}  // namespace

bool OrvBHJLossLessEncoder::SetStorage(OrvZStorage* storage) {
  if (m_pStorage != nullptr || storage == nullptr) return false;
  m_pStorage = storage;
  return true;
}

uint16_t OrvBHJLossLessEncoder::Encode(bool samples16) {
  m_nWriteStatus = 0;
  if (m_pStorage == nullptr || m_pReader == nullptr) return STATUS_REFUSED;
  ORVBHJIMAGEINFO info;
  if (!m_pReader->GetImageInfo(&info)) return STATUS_REFUSED;
  const int32_t width = info.m_nWidth;
  const int32_t height = info.m_nHeight;
  const int32_t nf = m_Options.m_nComponents > 0 ? m_Options.m_nComponents : std::max(info.m_nComponents, 1);
  const int32_t precision = m_Options.m_nPrecision > 0 ? m_Options.m_nPrecision : (samples16 ? 16 : 8);
  const int32_t predictor = m_Options.m_nPredictor;
  const int32_t pt = m_Options.m_nPointTransform;
  const int32_t ri = m_Options.m_nRestartInterval;
  if (width < 1 || width > 65535 || height < 1 || height > 65535 || nf < 1 || nf > 4 || precision < 2 ||
      precision > 16 || (!samples16 && precision > 8) || predictor < 1 || predictor > 7 || pt < 0 || pt >= precision ||
      ri < 0 || ri > 65535) {
    return STATUS_REFUSED;
  }

  // The whole image, reduced by the point transform.
  const int64_t rowSamples = int64_t{width} * nf;
  OrvZBuffer<uint16_t> image(static_cast<int32_t>(std::min<int64_t>(rowSamples * height, 0x7FFFFFFF)), true, 0);
  OrvZBuffer<uint8_t> row(static_cast<int32_t>(rowSamples * (samples16 ? 2 : 1)), true, 0);
  if (rowSamples * height > 0x7FFFFFFF || image.m_pData == nullptr || row.m_pData == nullptr) return STATUS_REFUSED;
  for (int32_t y = 0; y < height; ++y) {
    if (m_pReader->ReadLine(y, row.m_pData) != 0) return STATUS_REFUSED;
    uint16_t* target = image.m_pData + rowSamples * y;
    if (samples16) {
      const uint16_t* source = reinterpret_cast<const uint16_t*>(row.m_pData);
      for (int64_t i = 0; i < rowSamples; ++i) target[i] = static_cast<uint16_t>(source[i] >> pt);
    } else {
      for (int64_t i = 0; i < rowSamples; ++i) target[i] = static_cast<uint16_t>(row.m_pData[i] >> pt);
    }
  }

  int64_t frequencies[17] = {};
  int32_t counts[16] = {};
  uint8_t symbols[17] = {};
  int32_t symbolCount = 0;
  uint32_t codes[17] = {};
  int32_t lengths[17] = {};
  ByteSink bytes(m_pStorage);
  BitSink bits(&bytes);
  const int32_t initialValue = 1 << (precision - pt - 1);
  const int64_t total = int64_t{width} * height;

  // One walk over the samples with the decoder's prediction rules; the first counts categories,
  // the second writes codes and restart markers.
  auto walk = [&](bool emit) {
    bool initial = true;
    bool havePrevious = false;
    int64_t mcu = 0;
    int32_t restarts = 0;
    for (int32_t y = 0; y < height; ++y) {
      const uint16_t* cur = image.m_pData + rowSamples * y;
      const uint16_t* above = cur - rowSamples;
      for (int32_t x = 0; x < width; ++x, ++mcu) {
        for (int32_t c = 0; c < nf; ++c) {
          int32_t px;
          if (initial) {
            px = initialValue;
          } else if (x == 0) {
            px = havePrevious ? above[c] : initialValue;
          } else if (predictor == 1 || !havePrevious) {
            px = cur[(x - 1) * nf + c];
          } else {
            const int32_t ra = cur[(x - 1) * nf + c];
            const int32_t rb = above[x * nf + c];
            const int32_t rc = above[(x - 1) * nf + c];
            px = OrvBHJPredictFromNeighbours(predictor, ra, rb, rc);
          }
          const int32_t diff = (cur[x * nf + c] - px) & 0xFFFF;
          int32_t category = 16;
          uint32_t extra = 0;
          if (diff != 32768) {
            const int32_t d = diff >= 32768 ? diff - 65536 : diff;
            const int32_t magnitude = d < 0 ? -d : d;
            category = 0;
            while ((magnitude >> category) != 0) ++category;
            extra = static_cast<uint32_t>(d >= 0 ? d : d + (1 << category) - 1);
          }
          if (emit) {
            bits.Put(codes[category], lengths[category]);
            if (category != 16) bits.Put(extra, category);
          } else {
            ++frequencies[category];
          }
        }
        initial = false;
        if (ri > 0 && (mcu + 1) % ri == 0 && mcu + 1 < total) {
          if (emit) {
            bits.Align();
            bytes.Put(0xFF);
            bytes.Put(static_cast<uint8_t>(0xD0 + restarts % 8));
          }
          ++restarts;
          initial = true;
          havePrevious = false;  // the rest of this row is a first row
        }
      }
      havePrevious = !initial;
    }
  };
  walk(false);
  MakeTable(frequencies, counts, symbols, &symbolCount, codes, lengths);

  bytes.PutWord(0xFFD8);
  bytes.PutWord(0xFFC3);
  bytes.PutWord(8 + 3 * nf);
  bytes.Put(static_cast<uint8_t>(precision));
  bytes.PutWord(height);
  bytes.PutWord(width);
  bytes.Put(static_cast<uint8_t>(nf));
  for (int32_t c = 0; c < nf; ++c) {
    bytes.Put(static_cast<uint8_t>(c + 1));
    bytes.Put(0x11);
    bytes.Put(0);
  }
  bytes.PutWord(0xFFC4);
  bytes.PutWord(2 + 1 + 16 + symbolCount);
  bytes.Put(0x00);
  for (int32_t i = 0; i < 16; ++i) bytes.Put(static_cast<uint8_t>(counts[i]));
  for (int32_t i = 0; i < symbolCount; ++i) bytes.Put(symbols[i]);
  if (ri > 0) {
    bytes.PutWord(0xFFDD);
    bytes.PutWord(4);
    bytes.PutWord(ri);
  }
  bytes.PutWord(0xFFDA);
  bytes.PutWord(6 + 2 * nf);
  bytes.Put(static_cast<uint8_t>(nf));
  for (int32_t c = 0; c < nf; ++c) {
    bytes.Put(static_cast<uint8_t>(c + 1));
    bytes.Put(0x00);
  }
  bytes.Put(static_cast<uint8_t>(predictor));
  bytes.Put(0);
  bytes.Put(static_cast<uint8_t>(pt));
  walk(true);
  bits.Align();
  bytes.PutWord(0xFFD9);
  bytes.Flush();
  m_nWriteStatus = static_cast<uint16_t>(bytes.Status());
  return m_nWriteStatus;
}
