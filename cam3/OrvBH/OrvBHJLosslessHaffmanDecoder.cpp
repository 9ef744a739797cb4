#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJFrame.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJPredictor.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBufferCache.h"
#include "platform/Memory.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint16_t kEnd = OrvBHJReadBuffer::STATUS_END_OF_DATA;

// One row of MCUs of the standard path (PRED = the scan's predictor) or of a fast path (PRED = 1,
// FAST: a failed restart ends the image).
template <int PRED, bool FAST>
bool DecodeRowT(OrvBHJLosslessHaffmanDecoder* d, bool /*fast*/) {
  const OrvBHJFrame* f = d->m_pFrame;
  const int32_t width = f->m_nMCUsPerLine;
  const int32_t nf = f->m_nComponents;
  const int32_t total = width * f->m_nMCURows;
  const int32_t shift = std::max(f->m_nPrecision - d->m_nPointTransform - 1, 0);
  const int32_t initialValue = 1 << shift;
  int32_t** cur = d->m_CurLine.m_pData;
  int32_t** prev = d->m_PrevLine.m_pData;
  int32_t mcu = d->m_nRow * width;
  for (int32_t x = 0; x < width; ++x, ++mcu) {
    if (d->m_nStopCode != 0 || d->InputFailed()) return false;
    for (int32_t c = 0; c < nf; ++c) {
      const int32_t diff = d->DecodeDiff(d->m_pTable[c]);
      const uint16_t status = d->m_pCache->m_nStatus;
      if (status != 0 && status != kEnd) {
        d->m_nStopCode = status;
        return false;
      }
      int32_t* line = cur[c];
      const int32_t* above = prev[c];
      int32_t px;
      if (d->m_bInitialPredictor) {
        px = initialValue;
      } else if (x == 0) {
        px = above != nullptr ? above[0] : initialValue;
      } else if (PRED == 1 || above == nullptr) {
        px = line[x - 1];
      } else {
        const int32_t ra = line[x - 1];
        const int32_t rb = above[x];
        const int32_t rc = above[x - 1];
        px = OrvBHJPredictFromNeighbours(PRED, ra, rb, rc);
      }
      line[x] = (px + diff) & 0xFFFF;
    }
    d->m_bInitialPredictor = false;
    if (mcu == d->m_nRestartDue && mcu + 1 < total) {
      if (!d->ProcessRestart(&mcu, &d->m_nRestartDue, &d->m_nRestartCount, &d->m_nRestartBase, &d->m_bInitialPredictor,
                             prev)) {
        if (FAST) d->m_nStopCode = OrvBHJLosslessHaffmanDecoder::STOP_RESTART_FAILED;
        return false;
      }
    }
  }
  if (d->PaddingConsumed() && d->m_nStopCode == 0) d->m_nStopCode = kEnd;
  return d->m_nStopCode == 0;
}

using RowFunc = bool (*)(OrvBHJLosslessHaffmanDecoder*, bool);

RowFunc ChooseRow(int32_t predictor, bool fast) {
  if (fast) return &DecodeRowT<1, true>;
  switch (predictor) {
    case 2:
      return &DecodeRowT<2, false>;
    case 3:
      return &DecodeRowT<3, false>;
    case 4:
      return &DecodeRowT<4, false>;
    case 5:
      return &DecodeRowT<5, false>;
    case 6:
      return &DecodeRowT<6, false>;
    case 7:
      return &DecodeRowT<7, false>;
    default:
      return &DecodeRowT<1, false>;
  }
}

}  // namespace

OrvBHJLosslessHaffmanDecoder::OrvBHJLosslessHaffmanDecoder() = default;

OrvBHJLosslessHaffmanDecoder::~OrvBHJLosslessHaffmanDecoder() {
  if (m_pCache != nullptr) {
    m_pCache->~OrvBHJReadBufferCache();
    platform::HeapFree(m_pCache);
  }
}

bool OrvBHJLosslessHaffmanDecoder::Bind(OrvBHJReadBuffer* readBuffer, const OrvBHJScan* scan, OrvBHJFrame* frame,
                                        OrvBHJHuffDTable* const* tables, const int32_t* initialValue) {
  if (m_pCache != nullptr) {
    m_pCache->~OrvBHJReadBufferCache();
    platform::HeapFree(m_pCache);
    m_pCache = nullptr;
  }
  void* memory = platform::HeapAllocate(sizeof(OrvBHJReadBufferCache));
  if (memory == nullptr) return false;
  m_pCache = new (memory) OrvBHJReadBufferCache(readBuffer);
  m_pScan = scan;
  m_pFrame = frame;
  if (scan != nullptr) {
    m_nPredictor = scan->m_nSs;
    m_nPointTransform = scan->m_nAl;
    if (scan->m_nSs < 1 || scan->m_nSs > 7 || scan->m_nAl > 15) return false;
  }
  if (tables != nullptr) {
    if (frame->m_nComponents > 4 || frame->m_nComponents < 1) return false;
    for (int32_t c = 0; c < frame->m_nComponents; ++c) {
      const OrvBHJFrameComponent& comp = frame->m_Comp[c];
      if (scan != nullptr && !comp.m_bInScan) return false;
      if (comp.m_nTd < 0 || comp.m_nTd > 3 || tables[comp.m_nTd] == nullptr) return false;
      m_pTable[c] = tables[comp.m_nTd];
    }
  }
  if (initialValue != nullptr) m_nInitialValue = *initialValue;
  return true;
}

bool OrvBHJLosslessHaffmanDecoder::InputFailed() const {
  const uint16_t status = m_pCache->m_nStatus;
  if (status == 0) return false;
  if (status != kEnd) return true;
  return PaddingConsumed();
}

bool OrvBHJLosslessHaffmanDecoder::NextByte(uint8_t* b) {
  OrvBHJReadBufferCache* cache = m_pCache;
  if (cache->m_pCur >= cache->m_pEnd) {
    if (cache->m_nStatus != 0) return false;
    cache->Refill();
    if (cache->m_pCur == nullptr || cache->m_pCur >= cache->m_pEnd) return false;
  }
  *b = *cache->m_pCur++;
  return true;
}

void OrvBHJLosslessHaffmanDecoder::DiscardBits() {
  m_nBitBuf = 0;
  m_nBitCount = 0;
  m_nMarkerByte = 0;
  m_nPadBits = 0;
}

bool OrvBHJLosslessHaffmanDecoder::FillStuffed() {
  OrvBHJReadBufferCache* cache = m_pCache;
  if (m_nBitCount >= 0 && m_nBitCount <= 32 && cache->m_pEnd - cache->m_pCur >= 4) {
    const uint8_t* p = cache->m_pCur;
    if (p[0] != 0xFF && p[1] != 0xFF && p[2] != 0xFF && p[3] != 0xFF) {
      const uint64_t word = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
      m_nBitBuf |= word << (32 - m_nBitCount);
      m_nBitCount += 32;
      cache->m_pCur += 4;
      return true;
    }
  }
  uint64_t gathered = 0;
  int32_t nbits = 0;
  int32_t pad = 0;
  while (nbits < 56 && m_nBitCount + nbits < 57) {
    uint8_t b = 0;
    if (!NextByte(&b)) {
      gathered = (gathered << 8) | 0xFF;
      nbits += 8;
      pad += 8;
      continue;
    }
    if (b == 0xFF) {
      uint8_t next = 0;
      bool have = NextByte(&next);
      while (have && next == 0xFF) have = NextByte(&next);  // fill bytes before a marker
      if (!have) {
        m_nMarkerByte = 0xFF;
        break;
      }
      if (next != 0) {
        m_nMarkerByte = next;
        cache->m_nPendingMarker = next;
        break;
      }
    }
    gathered = (gathered << 8) | b;
    nbits += 8;
  }
  if (nbits == 0) return false;
  const int32_t shift = 64 - m_nBitCount - nbits;
  if (shift < 64) m_nBitBuf |= gathered << shift;
  m_nBitCount += nbits;
  m_nPadBits += pad;
  return true;
}

int32_t OrvBHJLosslessHaffmanDecoder::DecodeDiff(const OrvBHJHuffDTable* table) {
  const int32_t maxLen = table->m_nMaxLen;
  if (m_nBitCount < maxLen && m_nMarkerByte == 0) FillStuffed();
  const uint32_t index = static_cast<uint32_t>(m_nBitBuf >> (64 - maxLen));
  if (index >= table->m_nFilled) {
    if (m_nStopCode == 0) m_nStopCode = static_cast<uint16_t>(OrvBHError::PROBLEM_CORRUPT);
    return 0;
  }
  const OrvBHJHuffDTable::OrvBHJHuffDTableElm& e = table->m_bufElm.m_pData[index];
  if (e.m_nValue != OrvBHJHuffDTable::VALUE_NEEDS_BITS) {
    Consume(e.m_nLength + e.m_nSymbol);
    return e.m_nValue;
  }
  const int32_t s = e.m_nSymbol;
  Consume(e.m_nLength);
  if (s == 0 || (s >= 16 && !m_bReadBits16)) return -32768;
  if (s > 16) {
    if (m_nStopCode == 0) m_nStopCode = static_cast<uint16_t>(OrvBHError::PROBLEM_CORRUPT);
    return 0;
  }
  uint32_t v = 0;
  if (m_nBitCount >= s) {
    v = static_cast<uint32_t>(m_nBitBuf >> (64 - s));
    Consume(s);
  } else {
    v = GetBits(s);
  }
  const int32_t value = static_cast<int32_t>(v);
  return (value & (1 << (s - 1))) != 0 ? value : value - ((1 << s) - 1);
}

uint32_t OrvBHJLosslessHaffmanDecoder::GetBits(int32_t n) {
  if (n <= 0) return 0;
  if (m_nBitCount < n) {
    if (m_nMarkerByte != 0) {
      if (OrvBHJReadBitBuffer::IsScanMarker(m_nMarkerByte)) {
        if (m_nStopCode == 0) m_nStopCode = m_nMarkerByte;
        return 0;
      }
      // A marker that cannot end the scan is passed over, also in the cache.
      if (m_pCache->m_nPendingMarker == m_nMarkerByte) m_pCache->m_nPendingMarker = 0;
      m_nMarkerByte = 0;
    }
    if (m_nBitCount >= 0) FillStuffed();
    if (m_nBitCount < n) {
      if (m_nStopCode == 0) m_nStopCode = m_nMarkerByte != 0 ? m_nMarkerByte : STOP_RESTART_FAILED;
      return 0;
    }
  }
  const uint32_t v = static_cast<uint32_t>(m_nBitBuf >> (64 - n));
  Consume(n);
  return v;
}

void OrvBHJLosslessHaffmanDecoder::FillRaw(int32_t need) {
  OrvBHJReadBufferCache* cache = m_pCache;
  while (m_nBitCount < need) {
    if (m_nBitCount <= 32 && cache->m_pEnd - cache->m_pCur >= 4) {
      const uint8_t* p = cache->m_pCur;
      const uint64_t word = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
      m_nBitBuf |= word << (32 - m_nBitCount);
      m_nBitCount += 32;
      cache->m_pCur += 4;
      continue;
    }
    uint8_t b = 0xFF;
    if (!NextByte(&b)) {
      b = 0xFF;
      m_nPadBits += 8;
    }
    m_nBitBuf |= uint64_t{b} << (56 - m_nBitCount);
    m_nBitCount += 8;
  }
}

uint32_t OrvBHJLosslessHaffmanDecoder::GetRawBits(int32_t n) {
  if (n <= 0) return 0;
  if (m_nBitCount < n) FillRaw(n);
  const uint32_t v = static_cast<uint32_t>(m_nBitBuf >> (64 - n));
  Consume(n);
  return v;
}

bool OrvBHJLosslessHaffmanDecoder::ProcessRestart(int32_t* mcuIndex, int32_t* restartDue, int32_t* restartCount,
                                                  int32_t* restartBase, bool* initialPredictor, int32_t** prevLines) {
  if (m_nBitCount < 0) {
    m_nMarkerByte = 0;
    FillStuffed();
    if (m_nBitCount < 0) return false;
  }
  DiscardBits();
  *initialPredictor = true;
  for (int32_t c = 0; c < m_pFrame->m_nComponents && c < 4; ++c) prevLines[c] = nullptr;
  int32_t code = 0;
  if (m_pCache->m_nPendingMarker != 0) {
    code = m_pCache->m_nPendingMarker;
    m_pCache->m_nPendingMarker = 0;
  } else {
    uint8_t b = 0;
    int32_t skipped = 0;
    if (!NextByte(&b)) return false;
    for (;;) {
      while (b != 0xFF) {
        if (++skipped > 100) return false;
        if (!NextByte(&b)) return false;
      }
      if (!NextByte(&b)) return false;
      if (b == 0xFF) continue;
      if (b != 0x00) break;
      if (!NextByte(&b)) return false;
    }
    code = b;
  }
  if (code >= 0xD0 && code <= 0xD7) {
    const int32_t n = code - 0xD0;
    const int32_t ri = m_pFrame->m_nRestartInterval;
    if (n == *restartCount % 8) *mcuIndex = *restartBase - 1 + n * ri;
    ++*restartCount;
    if (*restartCount % 8 == 0) *restartBase = *mcuIndex + 1 + ri;
    *restartDue = *mcuIndex + ri;
    return true;
  }
  m_pCache->m_nPendingMarker = static_cast<uint8_t>(code);
  return false;
}

bool OrvBHJLosslessHaffmanDecoder::SetupRows(int32_t lineCount, int32_t lineLength) {
  const int32_t nf = std::max<int32_t>(m_pFrame->m_nComponents, 1);
  for (int32_t i = 0; i < lineCount && i < 8; ++i) {
    if (m_LineBuffer[i].Alloc(lineLength, true) == nullptr) return false;
    std::fill_n(m_LineBuffer[i].m_pData, lineLength, 0);
  }
  if (m_CurLine.Alloc(nf, true) == nullptr || m_PrevLine.Alloc(nf, true) == nullptr) return false;
  for (int32_t c = 0; c < nf; ++c) {
    m_CurLine.m_pData[c] = c < lineCount ? m_LineBuffer[c].m_pData : nullptr;
    m_PrevLine.m_pData[c] = nullptr;
  }
  m_nRow = 0;
  m_bStart = false;
  return true;
}

bool OrvBHJLosslessHaffmanDecoder::DecodeRow(bool fast, int32_t** decoded) {
  const OrvBHJFrame* f = m_pFrame;
  const int32_t nf = f->m_nComponents;
  if (m_bStart) {
    if (nf < 1 || nf > 4 || f->m_nMCUsPerLine < 1) return false;
    if (!SetupRows(2 * nf, f->m_nMCUsPerLine)) return false;
    m_nRestartDue = f->m_nRestartInterval - 1;
    m_nRestartCount = 0;
    m_nRestartBase = f->m_nRestartInterval;
    m_bInitialPredictor = true;
    m_pfnDecodeRow = ChooseRow(m_nPredictor, fast);
  }
  if (m_nRow >= f->m_nMCURows) return false;
  const bool ok = m_pfnDecodeRow(this, fast);
  int32_t** cur = m_CurLine.m_pData;
  int32_t** prev = m_PrevLine.m_pData;
  const int32_t next = cur[0] == m_LineBuffer[0].m_pData ? nf : 0;
  for (int32_t c = 0; c < nf; ++c) {
    decoded[c] = cur[c];
    prev[c] = m_bInitialPredictor ? nullptr : cur[c];
    cur[c] = m_LineBuffer[next + c].m_pData;
  }
  ++m_nRow;
  return ok;
}
