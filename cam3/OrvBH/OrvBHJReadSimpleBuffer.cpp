#include "cam3/OrvBH/OrvBHJReadSimpleBuffer.h"

#include "cam3/OrvBH/OrvBHError.h"

OrvBHJReadSimpleBuffer::OrvBHJReadSimpleBuffer(uint8_t* block, int32_t length)
    : OrvBHJReadBuffer(block, length, false) {}

uint8_t OrvBHJReadSimpleBuffer::GetByte() {
  if (m_pCur >= m_pEnd) OrvBHJXPROBLEM(OrvBHError::PROBLEM_NO_DATA);
  return *m_pCur++;
}

uint16_t OrvBHJReadSimpleBuffer::GetWord() {
  if (m_pEnd - m_pCur < 2) OrvBHJXPROBLEM(OrvBHError::PROBLEM_NO_DATA);
  const uint16_t word = static_cast<uint16_t>((m_pCur[0] << 8) | m_pCur[1]);
  m_pCur += 2;
  return word;
}
