#include "OrvBasicLibs/OrvZ/OrvZBitArray.h"

#include <new>

int16_t OrvZBitArray::Init(int32_t bits) {
  Clear();
  if (bits <= 0) return ORVZ_BITARRAY_FAILED;
  try {
    m_words.assign(static_cast<size_t>((bits + 31) / 32), 0u);
  } catch (const std::bad_alloc&) {
    Clear();
    return ORVZ_BITARRAY_FAILED;
  }
  m_lBits = bits;
  m_lWords = (bits + 31) / 32;
  return 0;
}

int16_t OrvZBitArray::Resize(int32_t bits) {
  if (bits <= 0) return ORVZ_BITARRAY_FAILED;
  const int32_t words = (bits + 31) / 32;
  if (words > m_lWords) {
    try {
      m_words.resize(static_cast<size_t>(words), 0u);
    } catch (const std::bad_alloc&) {
      return ORVZ_BITARRAY_FAILED;
    }
    m_lWords = words;
  } else {
    // Bits beyond the new end are cleared so that a later growth finds them clear.
    for (int32_t i = bits; i < m_lWords * 32 && i < m_lBits; ++i) ClearBit(i);
  }
  m_lBits = bits;
  return 0;
}

void OrvZBitArray::Clear() {
  m_words.clear();
  m_lBits = 0;
  m_lWords = 0;
}

int32_t OrvZBitArray::Find(int32_t start, bool set, int32_t last) const {
  const int32_t end = last >= 0 && last < m_lBits ? last + 1 : m_lBits;
  if (start < 0 || start >= end) return -1;
  int32_t word = start >> 5;
  uint32_t bits = set ? m_words[static_cast<size_t>(word)] : ~m_words[static_cast<size_t>(word)];
  bits &= ~0u << (start & 31);
  for (;;) {
    if (bits != 0) {
      const int32_t index = (word << 5) + __builtin_ctz(bits);
      return index < end ? index : -1;
    }
    if (++word >= m_lWords || (word << 5) >= end) return -1;
    bits = set ? m_words[static_cast<size_t>(word)] : ~m_words[static_cast<size_t>(word)];
  }
}

int32_t OrvZBitArray::FindAndFlip(int32_t start, bool set) {
  const int32_t index = Find(start, set);
  if (index < 0) return -1;
  if (set) {
    ClearBit(index);
  } else {
    SetBit(index);
  }
  return index;
}
