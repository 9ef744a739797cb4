// The camera codings of the lossless decoder: line pairs (or single lines) coded without JPEG
// markers or byte stuffing, read through the raw bit reader of OrvBHJLosslessHaffmanDecoder.
#include "cam3/OrvBH/OrvBHJFrame.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"
#include "cam3/OrvBH/OrvBHJPredictor.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBufferCache.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint16_t kEnd = OrvBHJReadBuffer::STATUS_END_OF_DATA;

int32_t Wrap16(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value) & 0xFFFF); }

int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace

bool OrvBHJLosslessHaffmanDecoder::CameraRowEnd(bool ok) {
  // Bits taken from the 1-bit padding of missing bytes were never in the data: the pair is not
  // delivered. Bits only looked ahead do not count.
  if (PaddingConsumed()) {
    if (m_nStopCode == 0) m_nStopCode = kEnd;
    ok = false;
  }
  int32_t** cur = m_CurLine.m_pData;
  int32_t** prev = m_PrevLine.m_pData;
  const int32_t next = cur[0] == m_LineBuffer[0].m_pData ? 2 : 0;
  for (int32_t l = 0; l < 2; ++l) {
    prev[l] = cur[l];
    cur[l] = m_LineBuffer[next + l].m_pData;
  }
  return ok;
}

bool OrvBHJLosslessHaffmanDecoder::StopOnInputFailure() {
  const uint16_t status = m_pCache->m_nStatus;
  if (status == 0 || status == kEnd) return false;
  m_nStopCode = status;
  return true;
}

bool OrvBHJLosslessHaffmanDecoder::DecodePairCarry(int32_t** decoded) {
  const int32_t width = m_pFrame->m_nMCUsPerLine;
  if (m_bStart) {
    if (!SetupRows(4, width)) return false;
    if (m_LeadingZeros.Alloc(4096, true) == nullptr) return false;
    uint8_t* lz = m_LeadingZeros.m_pData;
    lz[0] = 12;
    for (int32_t k = 0; k < 12; ++k) std::fill_n(lz + (2048 >> k), 2048 >> k, static_cast<uint8_t>(k));
  }
  if (m_nRow >= m_pFrame->m_nMCURows || m_nStopCode != 0) return false;
  const uint8_t* lz = m_LeadingZeros.m_pData;
  for (int32_t l = 0; l < 2; ++l) {
    int32_t* out = m_CurLine.m_pData[l];
    const int32_t* above = m_PrevLine.m_pData[l];
    int32_t carry[2][3] = {};
    for (int32_t j = 0; j < width; ++j) {
      int32_t* cr = carry[j & 1];
      int32_t nbits = cr[2] < 3 ? 4 : 2;
      const int32_t i = cr[2] < 3 ? 2 : 0;
      while (nbits + i < 16 && ((cr[0] & 0xFFFF) >> (nbits + i)) != 0) ++nbits;
      const int32_t sign = static_cast<int32_t>(GetRawBits(1));
      const int32_t low = static_cast<int32_t>(GetRawBits(2));
      if (m_nBitCount < 16) FillRaw(16);
      int32_t h = lz[m_nBitBuf >> 52];
      Consume(h == 12 ? 12 : h + 1);
      if (h == 12) h = static_cast<int32_t>(GetRawBits(16 - nbits) >> 1);
      cr[0] = (h << nbits) | static_cast<int32_t>(GetRawBits(nbits));
      const int64_t diff = static_cast<int64_t>(cr[0] ^ (0 - sign)) + cr[1];
      cr[1] = Wrap32((3 * diff + cr[1]) >> 5);
      cr[2] = cr[0] > 16 ? 0 : cr[2] + 1;
      int64_t pred = 0;
      if (above == nullptr) {
        pred = j >= 2 ? out[j - 2] : 0;
      } else if (j < 2) {
        pred = above[j];
      } else {
        const int64_t w = out[j - 2];
        const int64_t n = above[j];
        const int64_t nw = above[j - 2];
        if ((w < nw && nw < n) || (n < nw && nw < w)) {
          pred = (std::llabs(w - nw) > 32 || std::llabs(n - nw) > 32) ? w + n - nw : (w + n) >> 1;
        } else {
          pred = std::llabs(w - nw) > std::llabs(n - nw) ? w : n;
        }
      }
      out[j] = Wrap32(pred + (diff * 4 + low));
      if (StopOnInputFailure()) return false;
    }
  }
  decoded[0] = m_CurLine.m_pData[0];
  decoded[1] = m_CurLine.m_pData[1];
  ++m_nRow;
  return CameraRowEnd(true);
}

int32_t OrvBHJLosslessHaffmanDecoder::DecodeCameraDiff(const OrvBHJHuffDTable* table) {
  const int32_t n = table->m_nMaxLen;
  if (m_nBitCount < n) FillRaw(n);
  const uint32_t peek = static_cast<uint32_t>(m_nBitBuf >> (64 - n));
  const int32_t s = table->m_pLookup[peek];
  const int32_t length = table->m_nCodeLen[s];
  int32_t v = 0;
  if (s < 16 && table->m_nExtraMask[s] != 0) {
    Consume(length + s);
    v = static_cast<int32_t>(peek >> (n - length - s)) & table->m_nExtraMask[s];
  } else {
    Consume(length);
    if (s == 0) return 0;
    if (s >= 16) return -32768;
    v = static_cast<int32_t>(GetRawBits(s));
  }
  return (v & (1 << (s - 1))) != 0 ? v : v - ((1 << s) - 1);
}

bool OrvBHJLosslessHaffmanDecoder::DecodePairPentax(int32_t** decoded) {
  const int32_t width = m_pFrame->m_nMCUsPerLine;
  if (m_bStart && !SetupRows(4, width)) return false;
  if (m_nRow >= m_pFrame->m_nMCURows || m_nStopCode != 0) return false;
  for (int32_t l = 0; l < 2; ++l) {
    const OrvBHJHuffDTable* table = m_pTable[l];
    if (table == nullptr || table->m_pLookup == nullptr) return false;
    int32_t* out = m_CurLine.m_pData[l];
    const int32_t* above = m_PrevLine.m_pData[l];
    for (int32_t j = 0; j < width; ++j) {
      const int32_t d = DecodeCameraDiff(table);
      const int64_t pred = j < 2 ? (above != nullptr ? above[j] : m_nInitialValue) : out[j - 2];
      out[j] = Wrap16(pred + d);
      if (StopOnInputFailure()) return false;
    }
  }
  decoded[0] = m_CurLine.m_pData[0];
  decoded[1] = m_CurLine.m_pData[1];
  ++m_nRow;
  return CameraRowEnd(true);
}

bool OrvBHJLosslessHaffmanDecoder::DecodePairTwoLine(int32_t** decoded) {
  const int32_t width = m_pFrame->m_nMCUsPerLine;
  const int32_t precision = m_pFrame->m_nPrecision;
  if (precision < 2 || precision > 16) return false;
  if (m_bStart && !SetupRows(4, width)) return false;
  if (m_nRow >= m_pFrame->m_nMCURows || m_nStopCode != 0) return false;
  const int32_t pt = m_nPointTransform;
  const int64_t first =
      m_nInitialValue != NO_INITIAL_VALUE ? m_nInitialValue : int64_t{1} << std::max(precision - pt - 1, 0);
  for (int32_t l = 0; l < 2; ++l) {
    const OrvBHJHuffDTable* table = m_pTable[l];
    if (table == nullptr || table->m_pLookup == nullptr) return false;
    int32_t* out = m_CurLine.m_pData[l];
    const int32_t* above = m_PrevLine.m_pData[l];
    for (int32_t j = 0; j < width; ++j) {
      const int32_t d = DecodeCameraDiff(table);
      int64_t pred = 0;
      if (j < 2) {
        pred = above != nullptr ? above[j] : first;
      } else if (above == nullptr || m_nPredictor == 1) {
        pred = out[j - 2];
      } else {
        const int64_t ra = out[j - 2];
        const int64_t rb = above[j];
        const int64_t rc = above[j - 2];
        pred = OrvBHJPredictFromNeighbours(m_nPredictor, ra, rb, rc);
      }
      out[j] = Wrap32(int64_t{Wrap16(pred + d)} << pt);
      if (StopOnInputFailure()) return false;
    }
  }
  decoded[0] = m_CurLine.m_pData[0];
  decoded[1] = m_CurLine.m_pData[1];
  m_nRow += 2;
  return CameraRowEnd(true);
}

bool OrvBHJLosslessHaffmanDecoder::DecodePairHasselblad(int32_t** decoded) {
  const int32_t width = m_pFrame->m_nMCUsPerLine;
  if (m_bStart) {
    if (!SetupRows(4, width)) return false;
    const OrvBHJHuffSpec& definition = m_pFrame->m_HuffSpec;
    int32_t n = 0;
    for (int32_t len = 1; len <= 16; ++len) {
      if (definition.m_nCounts[len - 1] != 0) n = len;
    }
    const int32_t size = (1 << n) + 1;
    if (m_HuffLookup.Alloc(size, true) == nullptr) return false;
    uint16_t* lookup = m_HuffLookup.m_pData;
    std::fill_n(lookup, size, static_cast<uint16_t>(0));
    lookup[0] = static_cast<uint16_t>(n);
    int32_t next = 1;
    int32_t symbol = 0;
    for (int32_t len = 1; len <= n; ++len) {
      for (int32_t i = 0; i < definition.m_nCounts[len - 1] && symbol < definition.m_nSymbolCount; ++i, ++symbol) {
        const int32_t span = 1 << (n - len);
        for (int32_t k = 0; k < span && next < size; ++k) {
          lookup[next++] = static_cast<uint16_t>((len << 8) | definition.m_nSymbols[symbol]);
        }
      }
    }
    m_nWordBuf = 0;
    m_nWordBits = 0;
  }
  if (m_nRow >= m_pFrame->m_nMCURows || m_nStopCode != 0) return false;
  const uint16_t* lookup = m_HuffLookup.m_pData;
  const int32_t n = lookup[0];
  auto take = [this](int32_t k) -> uint32_t {
    if (k <= 0) return 0;
    if (m_nWordBits < k) {
      const uint32_t raw = GetRawBits(32);
      const uint32_t word = (raw >> 24) | ((raw >> 8) & 0xFF00) | ((raw << 8) & 0xFF0000) | (raw << 24);
      m_nWordBuf = (m_nWordBuf << 32) | word;
      m_nWordBits += 32;
    }
    const uint32_t v = static_cast<uint32_t>(m_nWordBuf >> (m_nWordBits - k)) & ((1u << k) - 1);
    m_nWordBits -= k;
    return v;
  };
  auto length = [&]() -> int32_t {
    if (n == 0) return 0;
    if (m_nWordBits < n) {
      const uint32_t raw = GetRawBits(32);
      const uint32_t word = (raw >> 24) | ((raw >> 8) & 0xFF00) | ((raw << 8) & 0xFF0000) | (raw << 24);
      m_nWordBuf = (m_nWordBuf << 32) | word;
      m_nWordBits += 32;
    }
    const uint32_t peek = static_cast<uint32_t>(m_nWordBuf >> (m_nWordBits - n)) & ((1u << n) - 1);
    const uint16_t entry = lookup[peek + 1];
    m_nWordBits -= entry >> 8;
    return entry & 0xFF;
  };
  for (int32_t l = 0; l < 2; ++l) {
    int32_t* out = m_CurLine.m_pData[l];
    uint32_t pred[2] = {0x8000, 0x8000};
    for (int32_t j = 0; j < width; j += 2) {
      const int32_t lens[2] = {length(), j + 1 < width ? length() : 0};
      for (int32_t k = 0; k < 2 && j + k < width; ++k) {
        const int32_t lk = lens[k];
        if (lk > 16) {
          if (m_nStopCode == 0) m_nStopCode = 0x2000;
          return false;
        }
        int32_t d = 0;
        if (lk != 0) {
          d = static_cast<int32_t>(take(lk));
          if ((d & (1 << (lk - 1))) == 0) d = d + 1 - (1 << lk);
          if (d == 65535) d = -32768;
        }
        pred[k] += static_cast<uint32_t>(d);
        out[j + k] = static_cast<int32_t>((pred[k] & 0xFFFF) >> 2);
      }
      if (StopOnInputFailure()) return false;
    }
  }
  decoded[0] = m_CurLine.m_pData[0];
  decoded[1] = m_CurLine.m_pData[1];
  ++m_nRow;
  return CameraRowEnd(true);
}

bool OrvBHJLosslessHaffmanDecoder::DecodeSigma(int32_t count, bool wholeLine, int32_t** decoded) {
  const int32_t width = m_pFrame->m_nMCUsPerLine;
  const int32_t precision = m_pFrame->m_nPrecision;
  if (precision < 2 || precision > 14 || count <= 0) return false;
  const bool oneLine = m_pFrame->m_nMCURows <= 1;
  if (!oneLine && (!wholeLine || count != width)) return false;
  if (m_bStart) {
    m_nBitOffset = 0;
    m_nLinePos = 0;
    m_nRowParity = 0;
    m_nSampleParity = 0;
    m_nFirstCols[0][0] = m_nFirstCols[0][1] = m_nFirstCols[1][0] = m_nFirstCols[1][1] = 0;
    m_nLastValue[0] = m_nLastValue[1] = 0;
    m_nRow = 0;
    m_bStart = false;
  }
  if (count > m_nSigmaLineSize) {
    if (m_LineBuffer[0].Alloc(count, true) == nullptr) {
      m_nSigmaLineSize = 0;
      return false;
    }
    m_nSigmaLineSize = count;
  }
  int32_t* out = m_LineBuffer[0].m_pData;
  decoded[0] = out;
  decoded[1] = out;
  if (!oneLine && m_nRow >= m_pFrame->m_nMCURows - 1) {
    std::fill_n(out, count, 0);
    ++m_nRow;
    return true;
  }
  const OrvBHJHuffDTable* table = m_pTable[0];
  if (table == nullptr) return false;
  const int32_t n = oneLine ? std::min(count, width - m_nLinePos) : width;
  int32_t done = 0;
  bool ok = true;
  for (; done < n; ++done) {
    const int32_t pos = oneLine ? m_nLinePos + done : done;
    if (m_nBitCount < 32) FillRaw(32);
    const uint32_t w = static_cast<uint32_t>(m_nBitBuf >> 32) << m_nBitOffset;
    int32_t k = 0;
    int32_t codeLen = 0;
    for (; k < 14; ++k) {
      codeLen = table->m_nCodeLen[k];
      if (codeLen > 0 && codeLen <= 8 &&
          (w >> (32 - codeLen)) == static_cast<uint32_t>(m_SigmaCodes[k] >> (8 - codeLen))) {
        break;
      }
    }
    if (k == 14) {
      ok = false;
      break;
    }
    const int32_t consumed = codeLen + k;
    int64_t d = 0;
    if (k > 0) {
      const int64_t v = (w >> (32 - codeLen - k)) & ((1u << k) - 1);
      d = (v & (int64_t{1} << (k - 1))) != 0 ? v : v - (int64_t{1} << k) + 1;
    }
    Consume(((m_nBitOffset + consumed) / 8) * 8);
    m_nBitOffset = (m_nBitOffset + consumed) % 8;
    int64_t pred = 0;
    if (oneLine) {
      pred = pos == 0 ? m_nInitialValue : m_nLastValue[1 - m_nSampleParity];
    } else if (pos < 2) {
      pred = m_nRow < 2 ? m_nInitialValue : m_nFirstCols[m_nRowParity][pos];
    } else {
      pred = m_nLastValue[m_nSampleParity];
    }
    const int64_t value = pred + d;
    if (!oneLine && (value < 0 || value > 16383)) {
      out[done] = 0;
      ok = false;
      break;
    }
    out[done] = Wrap32(value);
    if (pos < 2) m_nFirstCols[m_nRowParity][pos] = out[done];
    m_nLastValue[m_nSampleParity] = out[done];
    m_nSampleParity ^= 1;
  }
  if (!ok) {
    m_nLinePos += done;
    return false;
  }
  if (count > n) std::fill_n(out + n, count - n, 0);
  m_nLinePos += oneLine ? count : width;
  if (m_nLinePos >= width) {
    m_nLinePos = 0;
    ++m_nRow;
    m_nRowParity ^= 1;
  }
  if (PaddingConsumed()) {
    if (m_nStopCode == 0) m_nStopCode = kEnd;
    return false;
  }
  return true;
}
