#include "cam3/OrvBH/OrvBHJReadBuffer.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "platform/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int32_t> g_markerSearchLimit{100};

}  // namespace

int32_t OrvBHJReadBuffer::GetMarkerSearchLimit() { return g_markerSearchLimit.load(std::memory_order_relaxed); }

void OrvBHJReadBuffer::SetMarkerSearchLimit(int32_t limit) {
  g_markerSearchLimit.store(limit, std::memory_order_relaxed);
}

OrvBHJReadBuffer::OrvBHJReadBuffer(OrvBHJReadBuffer* source, bool share) : m_pSource(source) {
  if (share && source != nullptr && source->m_bBorrowed) {
    m_bBorrowed = true;
    m_nCapacity = source->m_nCapacity;
    m_pView = source->m_pView;
    m_pCur = source->m_pCur;
    m_pEnd = source->m_pEnd;
    return;
  }
  m_nCapacity = source != nullptr ? DEFAULT_CAPACITY : 1;
  m_pData = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(m_nCapacity)));
  if (m_pData == nullptr) OrvBHJXERR(OrvBHError::ERR_NO_MEMORY);
  m_pCur = m_pEnd = m_pData;
}

OrvBHJReadBuffer::OrvBHJReadBuffer(uint8_t* block, int32_t length, bool borrowed) {
  m_nCapacity = std::max<int32_t>(length, 0);
  m_bBorrowed = borrowed;
  if (borrowed) {
    m_pView = block;
  } else {
    m_pData = block;
  }
  m_pCur = block;
  m_pEnd = block != nullptr ? block + m_nCapacity : block;
}

OrvBHJReadBuffer::~OrvBHJReadBuffer() { ReleaseMemory(); }

void OrvBHJReadBuffer::ReleaseMemory() {
  if (m_pData != nullptr) platform::HeapFree(m_pData);
  m_pData = nullptr;
}

void OrvBHJReadBuffer::BorrowView(const uint8_t* data, int32_t length) {
  ReleaseMemory();
  m_bBorrowed = true;
  m_pView = data;
  m_nCapacity = length;
  m_pCur = data;
  m_pEnd = data + length;
  m_nPadded = 0;
}

void OrvBHJReadBuffer::SetStatus(uint16_t status) { m_nStatus = status; }

uint16_t OrvBHJReadBuffer::GetStatus() { return m_nStatus; }

bool OrvBHJReadBuffer::RefillStep() {
  if (!m_bBorrowed && m_pSource != nullptr && m_pData != nullptr) {
    int32_t k = 0;
    try {
      k = m_pSource->ReadBlock(m_pData, m_nCapacity);
    } catch (const OrvBHError&) {
      k = 0;
    }
    if (k > 0) {
      m_pCur = m_pData;
      m_pEnd = m_pData + k;
      return true;
    }
  }
  // A borrowed view and a buffer without a source end with their memory: that is the end of the
  // data, whatever their source's own position says.
  if (m_bBorrowed || m_pSource == nullptr) {
    SetStatus(STATUS_END_OF_DATA);
  } else {
    SetStatus(m_pSource->GetStatus());
  }
  if (m_nStatus == STATUS_END_OF_DATA && m_bPadAtEnd && m_nPadded == 0) {
    // The padding lives in the buffer's own two bytes, never in the memory it views or owns.
    const int32_t n = std::clamp<int32_t>(m_nCapacity, 1, 2);
    m_padBytes[0] = m_padBytes[1] = 0;
    m_pCur = m_padBytes;
    m_pEnd = m_padBytes + n;
    m_nPadded = n;
    return true;
  }
  return false;
}

void OrvBHJReadBuffer::Refill() {
  if (RefillStep()) return;
  if (m_nStatus == STATUS_END_OF_DATA) OrvBHJXPROBLEM(OrvBHError::PROBLEM_NO_DATA);
  if (m_nStatus == 1) OrvBHJXPROBLEM(OrvBHError::PROBLEM_SOURCE_1);
  OrvBHJXPROBLEM(OrvBHError::PROBLEM_SOURCE);
}

uint8_t OrvBHJReadBuffer::GetByte() {
  if (m_pCur >= m_pEnd) Refill();
  return *m_pCur++;
}

uint16_t OrvBHJReadBuffer::GetWord() {
  const uint8_t high = GetByte();
  const uint8_t low = GetByte();
  return static_cast<uint16_t>((high << 8) | low);
}

int32_t OrvBHJReadBuffer::ReadBlock(void* destination, int32_t n) {
  if (n <= 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(destination);
  if (m_pEnd - m_pCur >= n) {
    if (out != nullptr) std::memcpy(out, m_pCur, static_cast<size_t>(n));
    m_pCur += n;
    return n;
  }
  int32_t done = 0;
  while (done < n) {
    const int32_t take = std::min<int32_t>(n - done, static_cast<int32_t>(m_pEnd - m_pCur));
    if (take > 0) {
      if (out != nullptr) std::memcpy(out + done, m_pCur, static_cast<size_t>(take));
      m_pCur += take;
      done += take;
    }
    if (m_pCur >= m_pEnd && !RefillStep()) break;
  }
  return done;
}

OrvBHJReadBuffer* OrvBHJReadBuffer::CreateReadBuffer() {
  try {
    return new OrvBHJReadBuffer(this, false);
  } catch (const OrvBHError&) {
    return nullptr;
  }
}

uint8_t OrvBHJReadBuffer::NextMarker() {
  if (m_nPendingMarker != 0) {
    const uint8_t marker = m_nPendingMarker;
    m_nPendingMarker = 0;
    return marker;
  }
  const int32_t limit = GetMarkerSearchLimit();
  int32_t counted = 0;
  for (;;) {
    uint8_t b = GetByte();
    while (b != 0xFF) {
      b = GetByte();
      if (++counted > limit) OrvBHJXPROBLEM(OrvBHError::PROBLEM_NO_MARKER);
    }
    do {
      b = GetByte();
    } while (b == 0xFF);
    if (b != 0) return b;
  }
}

bool OrvBHJReadBuffer::SkipSegment() {
  const int32_t high = GetByte();
  const int32_t low = GetByte();
  const int32_t body = ((high << 8) | low) - 2;
  if (body <= 0) return false;
  return ReadBlock(nullptr, body) == body;
}

int32_t OrvBHJReadBuffer::GetPaddingConsumed() const {
  if (m_nPadded <= 0) return 0;
  return std::max<int32_t>(0, m_nPadded + static_cast<int32_t>(m_pCur - m_pEnd));
}
