#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJLosslessHaffmanDecoder.h"

#include <algorithm>
#include <new>

namespace {

// Start clamped to 0..length; a negative count is the rest of the line when `negativeToEnd`, else
// nothing; the count never passes the line's end.
void ClampRange(int32_t length, bool negativeToEnd, int32_t* start, int32_t* count) {
  *start = std::clamp(*start, 0, length);
  if (*count < 0) *count = negativeToEnd ? length - *start : 0;
  *count = std::min(*count, length - *start);
}

uint16_t Clamp16(int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, 65535)); }

// Component counts that each decoding type accepts at opening.
bool ComponentsFit(int32_t type, int32_t nf) {
  switch (type) {
    case 0:
    case 2:
    case 5:
    case 8:
    case 16:
      return nf == 2;
    case 1:
    case 4:
    case 6:
    case 9:
      return nf == 2 || nf == 4;
    case 3:
      return nf >= 1 && nf <= 3;
    case 7:
    case 11:
    case 12:
    case 13:
    case 15:
      return nf == 3;
    case 18:
      return nf == 4;
    default:
      return true;
  }
}

}  // namespace

OrvBHJLossLessDecoder::OrvBHJLossLessDecoder() = default;

OrvBHJLossLessDecoder::~OrvBHJLossLessDecoder() { Close(); }

void OrvBHJLossLessDecoder::Close() {
  delete m_pHuffmanDecoder;
  m_pHuffmanDecoder = nullptr;
  DetachStorage();
  std::fill_n(m_pDecodedLine, 4, nullptr);
  m_bOpen = false;
  m_bPairFailed = false;
}

bool OrvBHJLossLessDecoder::OpenWithType(OrvZStorage* storage, int32_t type, int32_t length, int32_t version) {
  if (m_bOpen) return false;
  m_nDecodeType = type;
  m_nSRawVersion = version == -1 ? 1 : version;
  return Open(storage, length);
}

bool OrvBHJLossLessDecoder::Open(OrvZStorage* storage, int32_t length) {
  if (m_bOpen) return false;
  if (!AttachStorage(storage, length)) return false;
  m_bRelativeScanIds = m_nDecodeType == TYPE_INTERLEAVED_REL;
  bool ok = ReadHeaders();
  m_bDecodeNext = true;
  m_bPairFailed = false;
  ok = ok && m_Frame.m_nFrameMarker == 0xC3 && m_Scan.m_nComponents == m_Frame.m_nComponents;
  if (ok) {
    m_pHuffmanDecoder = new (std::nothrow) OrvBHJLosslessHaffmanDecoder();
    ok = m_pHuffmanDecoder != nullptr;
  }
  if (ok) {
    m_pHuffmanDecoder->m_bReadBits16 = m_bReadBits16;
    ok = m_pHuffmanDecoder->Bind(m_pWorkBuffer, &m_Scan, &m_Frame, m_pDCTable, nullptr);
  }
  ok = ok && ComponentsFit(m_nDecodeType, m_Frame.m_nComponents);
  if (!ok) {
    Close();
    return false;
  }
  m_bOpen = true;
  return true;
}

bool OrvBHJLossLessDecoder::OpenHeaderless(OrvZStorage* storage, uint64_t size, int32_t length, int32_t type,
                                           bool pairs) {
  if (m_bOpen) return false;
  const uint32_t width = static_cast<uint32_t>(size & 0xFFFFFFFFu);
  const uint32_t height = static_cast<uint32_t>(size >> 32);
  if (width < 1 || width > MAX_HEADERLESS_WIDTH || height < 1 || height > 0x7FFFFFFFu) return false;
  if (pairs && (height & 1) != 0) return false;
  ResetHeaders();
  if (!AttachStorage(storage, length)) return false;
  m_Frame.m_nComponents = 2;
  m_Frame.m_nWidth = static_cast<int32_t>(width);
  m_Frame.m_nHeight = static_cast<int32_t>(height);
  m_Frame.m_nMCUsPerLine = static_cast<int32_t>(width);
  m_Frame.m_nMCURows = static_cast<int32_t>(pairs ? height / 2 : height);
  try {
    m_pWorkBuffer = new OrvBHJReadBuffer(this, true);
  } catch (const OrvBHError&) {
    Close();
    return false;
  }
  m_pHuffmanDecoder = new (std::nothrow) OrvBHJLosslessHaffmanDecoder();
  if (m_pHuffmanDecoder == nullptr) {
    Close();
    return false;
  }
  m_pHuffmanDecoder->m_bReadBits16 = m_bReadBits16;
  m_nDecodeType = type;
  // The two-line Huffman and Sigma openers keep the toggle as it stands (true after construction).
  if (type != TYPE_TWO_LINE && type != TYPE_SIGMA) m_bDecodeNext = true;
  m_bPairFailed = false;
  m_bOpen = true;
  return true;
}

bool OrvBHJLossLessDecoder::OpenOlympus(OrvZStorage* storage, uint64_t size, int32_t length) {
  if (!OpenHeaderless(storage, size, length, TYPE_OLYMPUS, true)) return false;
  if (!m_pHuffmanDecoder->Bind(m_pWorkBuffer, nullptr, &m_Frame, nullptr, nullptr)) {
    Close();
    return false;
  }
  return true;
}

bool OrvBHJLossLessDecoder::OpenCarryCoded(OrvZStorage* storage, uint64_t size, int32_t length) {
  if (!OpenHeaderless(storage, size, length, TYPE_CARRY, true)) return false;
  if (!m_pHuffmanDecoder->Bind(m_pWorkBuffer, nullptr, &m_Frame, nullptr, nullptr)) {
    Close();
    return false;
  }
  return true;
}

bool OrvBHJLossLessDecoder::OpenTwoLineHuffman(OrvZStorage* storage, uint64_t size,
                                               const OrvZBuffer<uint16_t>& codeList, int32_t initialValue,
                                               int32_t length) {
  if (!OpenHeaderless(storage, size, length, TYPE_TWO_LINE, false)) return false;
  m_Frame.m_nPrecision = 12;
  m_pDCTable[0] = new (std::nothrow) OrvBHJHuffDTable();
  m_Scan.m_nComponents = 2;
  m_Scan.m_nSs = 1;
  m_Scan.m_nAl = 0;
  m_Frame.m_Comp[0].m_bInScan = m_Frame.m_Comp[1].m_bInScan = true;
  const int32_t initial = initialValue & 0xFFFF;
  if (m_pDCTable[0] == nullptr || !m_pDCTable[0]->BuildFromCodeList(codeList) ||
      !m_pHuffmanDecoder->Bind(m_pWorkBuffer, &m_Scan, &m_Frame, m_pDCTable, &initial)) {
    Close();
    return false;
  }
  return true;
}

bool OrvBHJLossLessDecoder::OpenSigma(OrvZStorage* storage, uint64_t size, const OrvZBuffer<uint16_t>& codeList,
                                      int32_t initialValue, int32_t length) {
  if (!OpenHeaderless(storage, size, length, TYPE_SIGMA, false)) return false;
  m_Frame.m_nPrecision = 14;
  m_pDCTable[0] = new (std::nothrow) OrvBHJHuffDTable();
  m_Scan.m_nComponents = 2;
  m_Scan.m_nSs = 1;
  m_Scan.m_nAl = 0;
  m_Frame.m_Comp[0].m_bInScan = m_Frame.m_Comp[1].m_bInScan = true;
  if (m_pDCTable[0] == nullptr || !m_pDCTable[0]->BuildFromCodeList(codeList) ||
      !m_pHuffmanDecoder->Bind(m_pWorkBuffer, &m_Scan, &m_Frame, m_pDCTable, &initialValue)) {
    Close();
    return false;
  }
  const int32_t n = std::min(codeList.UsedOrCount(), 14);
  for (int32_t k = 0; k < n; ++k) m_pHuffmanDecoder->m_SigmaCodes[k] = static_cast<uint8_t>(codeList.m_pData[k] >> 8);
  return true;
}

bool OrvBHJLossLessDecoder::OpenPentax(OrvZStorage* storage, uint64_t size, const uint8_t* codeLengths,
                                       const uint16_t* codes, int32_t codeCount, int32_t initialValue, int32_t length) {
  if (codeLengths == nullptr || codes == nullptr || codeCount < 1 || codeCount > 16) return false;
  for (int32_t i = 0; i < codeCount; ++i) {
    if (codeLengths[i] == 0 || codeLengths[i] > 16) return false;
  }
  if (!OpenHeaderless(storage, size, length, TYPE_PENTAX, true)) return false;
  // Sorted by length, then by code: the order in which canonical codes are assigned.
  int32_t order[16];
  for (int32_t i = 0; i < codeCount; ++i) order[i] = i;
  std::sort(order, order + codeCount, [&](int32_t a, int32_t b) {
    if (codeLengths[a] != codeLengths[b]) return codeLengths[a] < codeLengths[b];
    return codes[a] < codes[b];
  });
  OrvBHJHuffSpec definition;
  for (int32_t i = 0; i < codeCount; ++i) {
    ++definition.m_nCounts[codeLengths[order[i]] - 1];
    definition.m_nSymbols[i] = static_cast<uint8_t>(order[i]);
  }
  definition.m_nSymbolCount = codeCount;
  m_pDCTable[0] = new (std::nothrow) OrvBHJHuffDTable();
  if (m_pDCTable[0] == nullptr ||
      !m_pDCTable[0]->Build(definition.m_nCounts, definition.m_nSymbols, definition.m_nSymbolCount) ||
      !m_pHuffmanDecoder->Bind(m_pWorkBuffer, nullptr, &m_Frame, m_pDCTable, &initialValue)) {
    Close();
    return false;
  }
  return true;
}

bool OrvBHJLossLessDecoder::OpenHasselblad(OrvZStorage* storage, uint64_t size, const int32_t counts[16],
                                           const uint8_t* symbols, int32_t symbolCount, int32_t length) {
  if (counts == nullptr || symbols == nullptr || symbolCount < 0 || symbolCount > 256) return false;
  if (!OpenHeaderless(storage, size, length, TYPE_HASSELBLAD, true)) return false;
  OrvBHJHuffSpec& definition = m_Frame.m_HuffSpec;
  std::copy_n(counts, 16, definition.m_nCounts);
  std::copy_n(symbols, symbolCount, definition.m_nSymbols);
  definition.m_nSymbolCount = symbolCount;
  m_pDCTable[0] = new (std::nothrow) OrvBHJHuffDTable();
  if (m_pDCTable[0] == nullptr ||
      !m_pDCTable[0]->Build(definition.m_nCounts, definition.m_nSymbols, definition.m_nSymbolCount) ||
      !m_pHuffmanDecoder->Bind(m_pWorkBuffer, nullptr, &m_Frame, m_pDCTable, nullptr)) {
    Close();
    return false;
  }
  return true;
}

bool OrvBHJLossLessDecoder::GetLine(uint16_t* out, int32_t start, int32_t count) {
  if (m_pHuffmanDecoder == nullptr) return false;
  switch (m_nDecodeType) {
    case TYPE_PAIR_HALVES:
    case TYPE_INTERLEAVED:
    case TYPE_INTERLEAVED_REL:
    case TYPE_PLAIN:
    case TYPE_FOUR:
      return GetLineStandard(out, start, count);
    case TYPE_OLYMPUS:
    case TYPE_PENTAX:
    case TYPE_TWO_LINE:
    case TYPE_CARRY:
    case TYPE_HASSELBLAD:
      return GetLinePair(out, start, count);
    case TYPE_SIGMA:
      return GetLineSigma(out, start, count);
    default:
      return false;
  }
}

bool OrvBHJLossLessDecoder::GetLineStandard(uint16_t* out, int32_t start, int32_t count) {
  const OrvBHJFrame& f = m_Frame;
  const int32_t x = f.m_nMCUsPerLine;
  const int32_t nf = f.m_nComponents;
  if (f.m_nPrecision < 2 || f.m_nPrecision > 16) return false;
  // One sample per component per MCU: other sampling factors are not decoded here.
  for (int32_t c = 0; c < nf; ++c) {
    if (f.m_Comp[c].m_nH != 1 || f.m_Comp[c].m_nV != 1) return false;
  }
  const int32_t pt = m_pHuffmanDecoder->m_nPointTransform;
  auto value = [pt](int32_t r) { return static_cast<uint16_t>((static_cast<uint32_t>(r) << pt) & 0xFFFF); };
  switch (m_nDecodeType) {
    case TYPE_PAIR_HALVES: {
      if (nf != 2) return false;
      ClampRange(x, true, &start, &count);
      int32_t offset = 0;
      if (m_bDecodeNext) {
        if (!m_pHuffmanDecoder->DecodeRow(false, m_pDecodedLine)) return false;
        m_bDecodeNext = false;
      } else {
        offset = x / 2;
        m_bDecodeNext = true;
      }
      if (out != nullptr) {
        for (int32_t k = 0; k < count; ++k) {
          const int32_t i = start + k;
          const int32_t column = offset + i / 2;
          out[k] = column < x ? value(m_pDecodedLine[i & 1][column]) : 0;
        }
      }
      return true;
    }
    case TYPE_INTERLEAVED:
    case TYPE_INTERLEAVED_REL: {
      if (nf != 2) return false;
      ClampRange(2 * x, false, &start, &count);
      if (!m_pHuffmanDecoder->DecodeRow(true, m_pDecodedLine)) return false;
      if (out != nullptr) {
        for (int32_t k = 0; k < count; ++k) {
          const int32_t i = start + k;
          out[k] = static_cast<uint16_t>(m_pDecodedLine[i & 1][i / 2]);
        }
      }
      return true;
    }
    case TYPE_PLAIN: {
      if (nf == 2 && !m_bGrayToRGB) return false;
      ClampRange(x, true, &start, &count);
      if (!m_pHuffmanDecoder->DecodeRow(false, m_pDecodedLine)) return false;
      if (out == nullptr) return true;
      if (nf == 1) {
        for (int32_t k = 0; k < count; ++k) out[k] = value(m_pDecodedLine[0][start + k]);
      } else if (nf == 3) {
        for (int32_t k = 0; k < count; ++k) {
          for (int32_t c = 0; c < 3; ++c) out[3 * k + c] = value(m_pDecodedLine[c][start + k]);
        }
      } else {
        // Every sample of both components becomes a gray RGB pixel, whatever the count.
        uint16_t* p = out;
        for (int32_t column = start; column < x; ++column) {
          for (int32_t c = 0; c < 2; ++c) {
            const uint16_t v = value(m_pDecodedLine[c][column]);
            *p++ = v;
            *p++ = v;
            *p++ = v;
          }
        }
      }
      return true;
    }
    case TYPE_FOUR: {
      if (nf != 4) return false;
      ClampRange(2 * x, true, &start, &count);
      if (start != 0 || count != 2 * x) return false;  // the two lines come whole
      if (!m_pHuffmanDecoder->DecodeRow(true, m_pDecodedLine)) return false;
      if (out != nullptr) {
        for (int32_t column = 0; column < x; ++column) {
          out[2 * column] = static_cast<uint16_t>(m_pDecodedLine[0][column]);
          out[2 * column + 1] = static_cast<uint16_t>(m_pDecodedLine[1][column]);
          out[count + 2 * column] = static_cast<uint16_t>(m_pDecodedLine[2][column]);
          out[count + 2 * column + 1] = static_cast<uint16_t>(m_pDecodedLine[3][column]);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

bool OrvBHJLossLessDecoder::GetLinePair(uint16_t* out, int32_t start, int32_t count) {
  const bool decodeNow = m_bDecodeNext;
  m_bDecodeNext = !m_bDecodeNext;
  if (decodeNow) {
    bool ok = false;
    switch (m_nDecodeType) {
      case TYPE_OLYMPUS:
      case TYPE_CARRY:
        ok = m_pHuffmanDecoder->DecodePairCarry(m_pDecodedLine);
        break;
      case TYPE_PENTAX:
        ok = m_pHuffmanDecoder->DecodePairPentax(m_pDecodedLine);
        break;
      case TYPE_TWO_LINE:
        ok = m_pHuffmanDecoder->DecodePairTwoLine(m_pDecodedLine);
        break;
      default:
        ok = m_pHuffmanDecoder->DecodePairHasselblad(m_pDecodedLine);
        break;
    }
    m_bPairFailed = !ok;
    if (!ok) return false;
  } else if (m_bPairFailed || m_pDecodedLine[1] == nullptr) {
    // Line B of a pair that was not decoded is not handed out.
    return false;
  }
  const int32_t* line = decodeNow ? m_pDecodedLine[0] : m_pDecodedLine[1];
  ClampRange(m_Frame.m_nMCUsPerLine, false, &start, &count);
  if (out != nullptr) {
    for (int32_t k = 0; k < count; ++k) out[k] = Clamp16(line[start + k]);
  }
  return true;
}

bool OrvBHJLossLessDecoder::GetLineSigma(uint16_t* out, int32_t start, int32_t count) {
  const int32_t x = m_Frame.m_nMCUsPerLine;
  const bool chunk = count >= 0 && m_Frame.m_nMCURows <= 1;
  const int32_t asked = chunk ? count : x;
  m_bDecodeNext = !m_bDecodeNext;
  if (asked <= 0) return false;
  if (!m_pHuffmanDecoder->DecodeSigma(asked, !chunk || asked == x, m_pDecodedLine)) return false;
  ClampRange(asked, false, &start, &count);
  if (out != nullptr) {
    for (int32_t k = 0; k < count; ++k) out[k] = Clamp16(m_pDecodedLine[0][start + k]);
  }
  return true;
}
