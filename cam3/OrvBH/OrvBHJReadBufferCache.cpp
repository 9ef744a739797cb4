#include "cam3/OrvBH/OrvBHJReadBufferCache.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"

uint16_t OrvBHJReadBufferCache::Refill() {
  int32_t k = 0;
  try {
    k = m_pReadBuffer->ReadBlock(m_buffer, CAPACITY);
  } catch (const OrvBHError&) {
    k = 0;
  }
  if (k > 0) {
    m_pCur = m_buffer;
    m_pEnd = m_buffer + k;
  }
  const uint16_t status = m_pReadBuffer->GetStatus();
  if (k > 0 && (status == 0 || status == OrvBHJReadBuffer::STATUS_END_OF_DATA)) return m_nStatus;
  // Nothing came: that is the end of the data even when the source has no code for it, so that a
  // decoder never waits on an input that only answers "no bytes".
  m_nStatus = (k == 0 && status == 0) ? OrvBHJReadBuffer::STATUS_END_OF_DATA : status;
  return m_nStatus;
}
