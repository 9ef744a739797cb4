// Buffered byte reader over a storage, for decoders that take their input a byte or a word at a
// time (the adaptive Huffman decoder, the tagged-record readers of the colour maps). It keeps a
// window of the storage in memory and its own position, so single-byte reads do not each cost a
// virtual storage read; the storage itself is moved only to refill the window.
//
// The reader owns no storage. Detach (also at destruction) puts the storage's position where the
// reader stopped, so the caller sees the storage just after the bytes consumed, as if it had read
// them one by one.
//
// An optional end bounds the reader to a part of the storage (a chunk's payload): reads stop there
// as they would at the end of the storage, so damaged data cannot make a decoder run on into the
// bytes that follow.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

#include <cstdint>

class OrvZStorage;

// Size in bytes of the reader's window, library-wide; any value of at least 1 works.
extern int32_t OrvZReadBufferSize;

class OrvZHuffmanReader {
 public:
  OrvZHuffmanReader() = default;
  // Reads `storage` from its current position on.
  explicit OrvZHuffmanReader(OrvZStorage* storage);
  ~OrvZHuffmanReader();
  OrvZHuffmanReader(const OrvZHuffmanReader&) = delete;
  OrvZHuffmanReader& operator=(const OrvZHuffmanReader&) = delete;

  // Detaches from the storage held before, then reads `storage` (null: none) from its current
  // position on, with no end other than the storage's.
  void Attach(OrvZStorage* storage);
  // Seeks the storage to the reader's position and lets it go; nothing without a storage.
  void Detach();
  // Reads stop at `end` (a storage position) as at the end of the storage; -1: no bound.
  void SetEnd(int32_t end) { m_lEnd = end; }

  // Loads the window from the reader's position: 0xFFFF when nothing remains or the window cannot
  // be allocated; the status of a failing seek or read of the storage.
  int32_t Refill();
  // The byte at the position, which advances by one. 0, or the status of a failing refill.
  int32_t ReadByte(uint8_t* value) {
    if (m_lPosition < m_lWindowStart || m_lPosition >= m_lWindowEnd) {
      const int32_t status = Refill();
      if (status != 0) return status;
    }
    *value = m_buffer.m_pData[m_lPosition - m_lWindowStart];
    ++m_lPosition;
    return 0;
  }
  // Four bytes as one value: most significant first when `bigEndian`, else least significant
  // first. -1 (value untouched) when the data ends before the fourth byte.
  int32_t ReadInt32(int32_t* value, bool bigEndian);

  OrvZStorage* GetStorage() const { return m_pStorage; }
  int32_t GetPosition() const { return m_lPosition; }

 private:
  OrvZStorage* m_pStorage = nullptr;
  int32_t m_lPosition = 0;
  OrvZBuffer<uint8_t> m_buffer;
  int32_t m_lWindowStart = 0;  // storage range held in the buffer; end exclusive
  int32_t m_lWindowEnd = 0;
  int32_t m_lBufferSize = 0;
  int32_t m_lEnd = -1;
};
