// A 1024-byte input window of the lossless decoders over a read buffer. The lossless bit readers
// take bytes from here with plain pointer reads and refill the window in blocks; the refill never
// raises, it leaves the input's state in m_nStatus (0, end of data 0xD693, or a failure code).
#pragma once

#include <cstdint>

class OrvBHJReadBuffer;

class OrvBHJReadBufferCache {
 public:
  static constexpr int32_t CAPACITY = 1024;

  explicit OrvBHJReadBufferCache(OrvBHJReadBuffer* readBuffer) : m_pReadBuffer(readBuffer) {}
  OrvBHJReadBufferCache(const OrvBHJReadBufferCache&) = delete;
  OrvBHJReadBufferCache& operator=(const OrvBHJReadBufferCache&) = delete;

  // Asks the read buffer for up to 1024 bytes; returns the status afterwards.
  uint16_t Refill();

  const uint8_t* m_pCur = nullptr;
  const uint8_t* m_pEnd = nullptr;
  uint16_t m_nStatus = 0;
  uint8_t m_nPendingMarker = 0;
  OrvBHJReadBuffer* m_pReadBuffer;
  uint8_t m_buffer[CAPACITY] = {};
};
