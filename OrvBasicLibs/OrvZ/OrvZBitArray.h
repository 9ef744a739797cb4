// A fixed row of bits with searches over whole 32-bit words: the block map of the real-memory pool
// (set = block handed out) and the slot map of a paging file (set = slot taken). Both need "the
// first free one from here", which a word scan answers without visiting every bit.
//
// No lock: the owner's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int16_t ORVZ_BITARRAY_FAILED = -10301;

class OrvZBitArray {
 public:
  OrvZBitArray() = default;

  // `bits` clear bits; ORVZ_BITARRAY_FAILED (and an empty array) for bits <= 0 or no memory.
  int16_t Init(int32_t bits);
  // Changes the bit count; new bits are clear, a smaller count only hides the tail.
  int16_t Resize(int32_t bits);
  void Clear();

  // The first bit equal to `set` at or after `start`, not beyond `last` when 0 <= last < count;
  // -1 when there is none or `start` lies outside that range.
  int32_t Find(int32_t start, bool set, int32_t last = -1) const;
  // The first clear bit (set = false) is set, or the
  // first set bit (set = true) cleared; its index, or -1.
  int32_t FindAndFlip(int32_t start, bool set);
  void SetBit(int32_t i) {
    if (i >= 0 && i < m_lBits) m_words[static_cast<size_t>(i) >> 5] |= 1u << (i & 31);
  }
  void ClearBit(int32_t i) {
    if (i >= 0 && i < m_lBits) m_words[static_cast<size_t>(i) >> 5] &= ~(1u << (i & 31));
  }
  bool GetBit(int32_t i) const {
    return i >= 0 && i < m_lBits && (m_words[static_cast<size_t>(i) >> 5] & (1u << (i & 31))) != 0;
  }
  int32_t GetCount() const { return m_lBits; }

 private:
  int32_t m_lBits = 0;
  int32_t m_lWords = 0;
  std::vector<uint32_t> m_words;
};
