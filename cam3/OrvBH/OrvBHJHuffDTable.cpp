#include "cam3/OrvBH/OrvBHJHuffDTable.h"

#include <cstring>

OrvBHJHuffDTable::OrvBHJHuffDTable() {
  std::memset(m_nCodeLen, 0, sizeof(m_nCodeLen));
  std::memset(m_nExtraMask, 0, sizeof(m_nExtraMask));
}

void OrvBHJHuffDTable::SetMasks() {
  m_nExtraMask[0] = 0;
  for (int32_t s = 1; s <= 16; ++s) {
    m_nExtraMask[s] = (m_nMaxLen > s && m_nCodeLen[s] <= m_nMaxLen - s) ? (1 << s) - 1 : 0;
  }
}

bool OrvBHJHuffDTable::Build(const int32_t counts[16], const uint8_t* symbols, int32_t symbolCount) {
  // Check everything before touching the table, so a refused definition leaves the last good one.
  int32_t total = 0;
  int64_t code = 0;
  for (int32_t len = 1; len <= 16; ++len) {
    if (counts[len - 1] < 0) return false;
    total += counts[len - 1];
    if (total > 256) return false;
    code += counts[len - 1];
    if (code > (int64_t{1} << len)) return false;  // more codes than this length can hold
    code <<= 1;
  }
  if (total > symbolCount) return false;

  int32_t codeLen[256] = {};
  int32_t maxLen = 1;
  int32_t taken = 0;
  for (int32_t len = 1; len <= 16; ++len) {
    for (int32_t i = 0; i < counts[len - 1]; ++i) {
      codeLen[symbols[taken++]] = len;
      maxLen = len;
    }
  }
  const int32_t size = 1 << maxLen;
  if (m_bufLookup.Alloc(size, true) == nullptr) return false;
  if (m_bufElm.Alloc(size, true) == nullptr) {
    m_bufLookup.DeleteFunc();
    m_pLookup = nullptr;
    m_nFilled = 0;
    return false;
  }
  std::memcpy(m_nCodeLen, codeLen, sizeof(m_nCodeLen));
  m_nMaxLen = maxLen;
  SetMasks();
  m_pLookup = m_bufLookup.m_pData;
  std::memset(m_pLookup, 0, static_cast<size_t>(size));

  // Canonical codes, left-aligned to maxLen bits, fill the table from entry 0 in code order.
  uint32_t next = 0;
  uint32_t step = static_cast<uint32_t>(size) >> 1;
  taken = 0;
  for (int32_t len = 1; len <= maxLen; ++len, step >>= 1) {
    for (int32_t i = 0; i < counts[len - 1]; ++i) {
      std::memset(m_pLookup + next, symbols[taken++], step);
      next += step;
    }
  }
  m_nFilled = next;

  OrvBHJHuffDTableElm* elm = m_bufElm.m_pData;
  for (int32_t j = 0; j < size; ++j) {
    const int32_t symbol = m_pLookup[j];
    const int32_t length = m_nCodeLen[symbol];
    int32_t value = VALUE_NEEDS_BITS;
    if (static_cast<uint32_t>(j) >= m_nFilled) {
      value = VALUE_NEEDS_BITS;
    } else if (symbol == 0) {
      value = 0;
    } else if (symbol <= 15 && m_nExtraMask[symbol] != 0) {
      int32_t v = (j >> (maxLen - length - symbol)) & m_nExtraMask[symbol];
      if ((v & (1 << (symbol - 1))) == 0) v = v + 1 - (1 << symbol);
      value = v;
    }
    elm[j].m_nSymbol = static_cast<uint8_t>(symbol);
    elm[j].m_nLength = static_cast<uint8_t>(static_cast<uint32_t>(j) < m_nFilled ? length : 0);
    elm[j].m_nValue = value;
  }
  return true;
}

bool OrvBHJHuffDTable::BuildFromCodeList(const OrvZBuffer<uint16_t>& codeList) {
  const int32_t count = codeList.UsedOrCount();
  if (count > 256 || (count > 0 && codeList.m_pData == nullptr)) return false;
  int32_t codeLen[256] = {};
  int32_t maxLen = 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t len = codeList.m_pData[i] & 0x0F;
    if (len > 0) {
      codeLen[i] = len;
      if (len > maxLen) maxLen = len;
    }
  }
  const int32_t size = 1 << maxLen;
  OrvZBufferINT8U used(size, true);
  if (used.m_pData == nullptr) return false;
  std::memset(used.m_pData, 0, static_cast<size_t>(size));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t len = codeLen[i];
    if (len == 0) continue;
    const int32_t start = (codeList.m_pData[i] & 0xFFF0) >> (16 - maxLen);
    const int32_t n = 1 << (maxLen - len);
    for (int32_t k = start; k < start + n; ++k) {
      if (k >= size || used.m_pData[k] != 0) return false;  // overlapping codes
      used.m_pData[k] = 1;
    }
  }
  if (m_bufLookup.Alloc(size, true) == nullptr) {
    m_pLookup = nullptr;
    m_nFilled = 0;
    return false;
  }
  std::memcpy(m_nCodeLen, codeLen, sizeof(m_nCodeLen));
  m_nMaxLen = maxLen;
  SetMasks();
  m_pLookup = m_bufLookup.m_pData;
  std::memset(m_pLookup, 0, static_cast<size_t>(size));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t len = codeLen[i];
    if (len == 0) continue;
    const int32_t start = (codeList.m_pData[i] & 0xFFF0) >> (16 - maxLen);
    std::memset(m_pLookup + start, static_cast<uint8_t>(i), static_cast<size_t>(1) << (maxLen - len));
  }
  m_nFilled = static_cast<uint32_t>(size);
  return true;
}
