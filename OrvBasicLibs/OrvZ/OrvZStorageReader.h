// A byte reader over a storage for decoders that consume a stream byte by byte. It fetches the
// storage a block at a time, so a decoder pays one virtual read per block instead of one per byte.
//
// Why it is shaped as it is:
// - It keeps a logical position of its own, starting at the storage's position when the reader is
//   made. Refill seeks the storage to that position before it reads, so the storage may be moved by
//   others between refills without the reader losing its place.
// - Destroying the reader seeks the storage (from the start) to the logical position: the storage
//   then stands just behind the bytes the decoder consumed, not behind the block read ahead.
//
// Used by one thread at a time, like the storage it reads.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"

#include <cstdint>

class OrvZStorage;

class OrvZStorageReader {
 public:
  static constexpr int32_t DEFAULT_BLOCK_SIZE = 65536;

  // Starts at the storage's current position with an empty window; block sizes below 16 are taken
  // as 16.
  explicit OrvZStorageReader(OrvZStorage* storage, int32_t blockSize = DEFAULT_BLOCK_SIZE);
  virtual ~OrvZStorageReader();
  OrvZStorageReader(const OrvZStorageReader&) = delete;
  OrvZStorageReader& operator=(const OrvZStorageReader&) = delete;

  // Reads the block that begins at the logical position (less near the end of the storage) into the
  // window. -1 when the logical position is at or past the end of the storage, or no window could be
  // allocated; the storage's error when its seek or read failed and no byte came; else 0.
  int16_t Refill();

  // The next byte into *out, refilling when the window is used up; false when no byte is left.
  bool GetByte(uint8_t* out) {
    const int32_t index = m_nPosition - m_nWindowStart;
    if (index >= 0 && index < m_nWindowSize) {
      *out = m_Buffer.m_pData[index];
      ++m_nPosition;
      return true;
    }
    if (Refill() != 0) return false;
    *out = m_Buffer.m_pData[0];
    ++m_nPosition;
    return true;
  }

  int32_t GetPosition() const { return m_nPosition; }

 protected:
  OrvZStorage* m_pStorage;
  int32_t m_nPosition;     // the next byte handed out, as a storage offset
  int32_t m_nWindowStart;  // storage offset of the first byte of the window
  int32_t m_nWindowSize;   // valid bytes in the window
  int32_t m_nBlockSize;
  OrvZBufferINT8U m_Buffer;
};
