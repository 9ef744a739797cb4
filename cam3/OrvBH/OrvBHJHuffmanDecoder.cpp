#include "cam3/OrvBH/OrvBHJHuffmanDecoder.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"

const int32_t OrvBHJHuffmanDecoder::kNaturalOrder[80] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

void OrvBHJHuffmanDecoder::Setup(OrvBHJReadBitBuffer* bits, const OrvBHJScanParams* scan,
                                 const OrvBHJHuffDTable* dcTable, const OrvBHJHuffDTable* acTable, bool dcOnly) {
  m_pBitBuffer = bits;
  m_pScan = scan;
  m_pDCTable = dcTable;
  m_pACTable = acTable;
  m_nDCPred = 0;
  m_nEOBRun = 0;
  if (scan->m_nSs == 0 && scan->m_nSe == 63) {
    m_pfnDecodeBlock = dcOnly ? &DecodeBlockDCOnly : &DecodeBlockSequential;
  } else if (scan->m_nSs == 0) {
    m_pfnDecodeBlock = scan->m_nAh == 0 ? &DecodeDCFirst : &DecodeDCRefine;
  } else {
    m_pfnDecodeBlock = scan->m_nAh == 0 ? &DecodeACFirst : &DecodeACRefine;
  }
}

int32_t OrvBHJHuffmanDecoder::DecodeSymbol(const OrvBHJHuffDTable* table) {
  OrvBHJReadBitBuffer* bits = m_pBitBuffer;
  const int32_t maxLen = table->m_nMaxLen;
  if (bits->m_nBitCount < maxLen) bits->FillAtLeast(maxLen);
  const uint32_t peek = bits->m_nBits >> (32 - maxLen);
  if (peek >= table->m_nFilled) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
  const int32_t symbol = table->m_pLookup[peek];
  const int32_t length = table->m_nCodeLen[symbol];
  // The code needs bits the data does not hold before a marker: EnsureBits raises that marker.
  if (bits->m_nBitCount < length) bits->EnsureBits(length);
  bits->m_nBits <<= length;
  bits->m_nBitCount -= length;
  return symbol;
}

int32_t OrvBHJHuffmanDecoder::ReceiveExtend(int32_t s) {
  if (s <= 0) return 0;
  if (s > 16) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
  const int32_t v = static_cast<int32_t>(m_pBitBuffer->GetBits(s));
  return (v & (1 << (s - 1))) != 0 ? v : v - ((1 << s) - 1);
}

int32_t OrvBHJHuffmanDecoder::DecodeDCDifference(bool fast) {
  const OrvBHJHuffDTable* table = m_pDCTable;
  if (fast) {
    OrvBHJReadBitBuffer* bits = m_pBitBuffer;
    const int32_t maxLen = table->m_nMaxLen;
    if (bits->m_nBitCount < maxLen) bits->FillAtLeast(maxLen);
    const uint32_t peek = bits->m_nBits >> (32 - maxLen);
    if (peek >= table->m_nFilled) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    const int32_t s = table->m_pLookup[peek];
    const int32_t length = table->m_nCodeLen[s];
    if (s >= 1 && s <= 16 && table->m_nExtraMask[s] != 0 && bits->m_nBitCount >= length + s) {
      int32_t v = static_cast<int32_t>(peek >> (maxLen - length - s)) & table->m_nExtraMask[s];
      if ((v & (1 << (s - 1))) == 0) v = v - ((1 << s) - 1);
      bits->m_nBits <<= (length + s);
      bits->m_nBitCount -= length + s;
      return v;
    }
  }
  const int32_t s = DecodeSymbol(table);
  return ReceiveExtend(s);
}

void OrvBHJHuffmanDecoder::DecodeBlockSequential(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  d->m_nDCPred = static_cast<int16_t>(d->m_nDCPred + d->DecodeDCDifference(true));
  block[0] = d->m_nDCPred;
  for (int32_t k = 1; k < 64;) {
    const int32_t symbol = d->DecodeSymbol(d->m_pACTable);
    if (symbol == 0) break;
    k += symbol >> 4;
    if (k > 63) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    const int32_t s = symbol & 15;
    if (s != 0) block[kNaturalOrder[k]] = static_cast<int16_t>(d->ReceiveExtend(s));
    ++k;
  }
}

void OrvBHJHuffmanDecoder::DecodeBlockDCOnly(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  d->m_nDCPred = static_cast<int16_t>(d->m_nDCPred + d->DecodeDCDifference(false));
  block[0] = d->m_nDCPred;
  for (int32_t k = 1; k < 64;) {
    const int32_t symbol = d->DecodeSymbol(d->m_pACTable);
    if (symbol == 0) break;
    d->m_pBitBuffer->GetBits(symbol & 15);
    k += (symbol >> 4) + 1;
  }
}

void OrvBHJHuffmanDecoder::DecodeDCFirst(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  const int32_t s = d->DecodeSymbol(d->m_pDCTable);
  if (s > 0) d->m_nDCPred = static_cast<int16_t>(d->m_nDCPred + d->ReceiveExtend(s));
  block[0] = static_cast<int16_t>(static_cast<uint32_t>(static_cast<int32_t>(d->m_nDCPred)) << d->m_pScan->m_nAl);
}

void OrvBHJHuffmanDecoder::DecodeDCRefine(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  if (d->m_pBitBuffer->GetBits(1) != 0) block[0] = static_cast<int16_t>(block[0] | (1 << d->m_pScan->m_nAl));
}

void OrvBHJHuffmanDecoder::DecodeACFirst(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  if (d->m_nEOBRun > 0) {
    --d->m_nEOBRun;
    return;
  }
  const int32_t al = d->m_pScan->m_nAl;
  const int32_t se = d->m_pScan->m_nSe < 63 ? d->m_pScan->m_nSe : 63;
  for (int32_t k = d->m_pScan->m_nSs; k <= se; ++k) {
    const int32_t symbol = d->DecodeSymbol(d->m_pACTable);
    const int32_t r = symbol >> 4;
    const int32_t s = symbol & 15;
    if (s != 0) {
      k += r;
      const int32_t value = d->ReceiveExtend(s);
      block[kNaturalOrder[k]] = static_cast<int16_t>(static_cast<uint32_t>(value) << al);
    } else if (r == 15) {
      k += 15;
    } else {
      if (r != 0) d->m_nEOBRun = (1 << r) + static_cast<int32_t>(d->m_pBitBuffer->GetBits(r)) - 1;
      return;
    }
  }
  d->m_nEOBRun = 0;
}

void OrvBHJHuffmanDecoder::DecodeACRefine(OrvBHJHuffmanDecoder* d, int16_t block[64]) {
  const int32_t se = d->m_pScan->m_nSe < 63 ? d->m_pScan->m_nSe : 63;
  const int32_t p1 = 1 << d->m_pScan->m_nAl;
  const int32_t m1 = -p1;
  OrvBHJReadBitBuffer* bits = d->m_pBitBuffer;
  auto correct = [&](int16_t& coef) {
    if (bits->GetBits(1) != 0 && (coef & p1) == 0) coef = static_cast<int16_t>(coef + (coef >= 0 ? p1 : m1));
  };
  int32_t k = d->m_pScan->m_nSs;
  if (d->m_nEOBRun == 0) {
    for (; k <= se; ++k) {
      const int32_t symbol = d->DecodeSymbol(d->m_pACTable);
      int32_t r = symbol >> 4;
      const int32_t s = symbol & 15;
      int32_t value = 0;
      if (s != 0) {
        value = bits->GetBits(1) != 0 ? p1 : m1;
      } else if (r != 15) {
        d->m_nEOBRun = 1 << r;
        if (r != 0) d->m_nEOBRun += static_cast<int32_t>(bits->GetBits(r));
        break;
      }
      do {
        int16_t& coef = block[kNaturalOrder[k]];
        if (coef != 0) {
          correct(coef);
        } else if (--r < 0) {
          break;
        }
        ++k;
      } while (k <= se);
      if (value != 0) block[kNaturalOrder[k]] = static_cast<int16_t>(value);
    }
  }
  if (d->m_nEOBRun > 0) {
    for (; k <= se; ++k) {
      int16_t& coef = block[kNaturalOrder[k]];
      if (coef != 0) correct(coef);
    }
    --d->m_nEOBRun;
  }
}
