// The body of one marker segment in memory, read at once behind its length field, so that a parser
// reads tables and headers from memory with bounds checks instead of from the stream. Reading past
// the body raises OrvBHJXERR 4098. A parser may move m_pCur back to m_pData to read it again.
#pragma once

#include <cstdint>

class OrvBHJReadBuffer;

class OrvBHJSegmentBuffer {
 public:
  // Reads the length (high byte first) and the body. A length of 2 or less raises OrvBHJXERR 4098;
  // a body that cannot be allocated leaves the segment empty and the body unread in the stream.
  explicit OrvBHJSegmentBuffer(OrvBHJReadBuffer* readBuffer);
  ~OrvBHJSegmentBuffer();
  OrvBHJSegmentBuffer(const OrvBHJSegmentBuffer&) = delete;
  OrvBHJSegmentBuffer& operator=(const OrvBHJSegmentBuffer&) = delete;

  int32_t Read(void* destination, int32_t n);
  void Skip(int32_t n);
  uint8_t GetByte();
  uint16_t GetWord();
  int32_t GetRemaining() const { return static_cast<int32_t>(m_pEnd - m_pCur); }

  OrvBHJReadBuffer* m_pSource;
  uint8_t* m_pData = nullptr;
  uint8_t* m_pEnd = nullptr;
  uint8_t* m_pCur = nullptr;
};
