#include "cam3/OrvBH/OrvBHJSegmentBuffer.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"
#include "platform/Memory.h"

#include <cstring>

OrvBHJSegmentBuffer::OrvBHJSegmentBuffer(OrvBHJReadBuffer* readBuffer) : m_pSource(readBuffer) {
  const int32_t high = readBuffer->GetByte();
  const int32_t low = readBuffer->GetByte();
  const int32_t body = ((high << 8) | low) - 2;
  if (body <= 0) OrvBHJXERR(OrvBHError::ERR_SEGMENT);
  m_pData = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(body)));
  if (m_pData == nullptr) return;
  const int32_t got = readBuffer->ReadBlock(m_pData, body);
  m_pCur = m_pData;
  m_pEnd = m_pData + (got > 0 ? got : 0);
}

OrvBHJSegmentBuffer::~OrvBHJSegmentBuffer() {
  if (m_pData != nullptr) platform::HeapFree(m_pData);
}

int32_t OrvBHJSegmentBuffer::Read(void* destination, int32_t n) {
  if (n < 0 || GetRemaining() < n) OrvBHJXERR(OrvBHError::ERR_SEGMENT);
  if (n > 0 && destination != nullptr) std::memcpy(destination, m_pCur, static_cast<size_t>(n));
  m_pCur += n;
  return n;
}

void OrvBHJSegmentBuffer::Skip(int32_t n) {
  if (n < 0 || GetRemaining() < n) OrvBHJXERR(OrvBHError::ERR_SEGMENT);
  m_pCur += n;
}

uint8_t OrvBHJSegmentBuffer::GetByte() {
  if (GetRemaining() < 1) OrvBHJXERR(OrvBHError::ERR_SEGMENT);
  return *m_pCur++;
}

uint16_t OrvBHJSegmentBuffer::GetWord() {
  if (GetRemaining() < 2) OrvBHJXERR(OrvBHError::ERR_SEGMENT);
  const uint16_t word = static_cast<uint16_t>((m_pCur[0] << 8) | m_pCur[1]);
  m_pCur += 2;
  return word;
}
