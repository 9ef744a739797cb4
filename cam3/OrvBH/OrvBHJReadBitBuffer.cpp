#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"

#include <array>

namespace {

constexpr std::array<bool, 256> MakeScanMarkers() {
  std::array<bool, 256> flags{};
  flags[0xC4] = true;
  for (int m = 0xD0; m <= 0xD7; ++m) flags[static_cast<size_t>(m)] = true;
  flags[0xDA] = true;
  flags[0xDB] = true;
  flags[0xDE] = true;
  return flags;
}

constexpr std::array<bool, 256> kScanMarkers = MakeScanMarkers();

}  // namespace

bool OrvBHJReadBitBuffer::IsScanMarker(uint8_t marker) { return kScanMarkers[marker]; }

OrvBHJReadBitBuffer::OrvBHJReadBitBuffer(OrvBHJReadBuffer* readBuffer) : m_pReadBuffer(readBuffer) {}

void OrvBHJReadBitBuffer::Fill() {
  if (m_nPendingMarker != 0) return;
  if (m_nBitCount < 0) {
    m_nBits = 0;
    m_nBitCount = 0;
  }
  if (m_nBitCount > 24) return;
  const int32_t want = m_nBitCount >= 17 ? 1 : 2;
  for (int32_t i = 0; i < want; ++i) {
    const uint8_t b = m_pReadBuffer->GetByte();
    if (b == 0xFF) {
      uint8_t next = 0;
      do {
        next = m_pReadBuffer->GetByte();
      } while (next == 0xFF);
      if (next != 0) {
        m_nPendingMarker = next;
        m_pReadBuffer->m_nPendingMarker = next;
        return;
      }
    }
    m_nBits |= static_cast<uint32_t>(b) << (24 - m_nBitCount);
    m_nBitCount += 8;
  }
}

void OrvBHJReadBitBuffer::EnsureBits(int32_t n) {
  if (m_nPendingMarker != 0) {
    if (IsScanMarker(m_nPendingMarker)) OrvBHJXMARKER(m_nPendingMarker);
    // A marker that cannot end the scan (EOI, APPn, COM ...) is passed over; the reader has gone
    // past it, so the read buffer must not hand it out later either.
    if (m_pReadBuffer->m_nPendingMarker == m_nPendingMarker) m_pReadBuffer->m_nPendingMarker = 0;
    m_nPendingMarker = 0;
  }
  Fill();
  if (m_nBitCount < n) OrvBHJXMARKER(m_nPendingMarker);
}

void OrvBHJReadBitBuffer::FillAtLeast(int32_t n) {
  while (m_nBitCount < n) {
    if (m_nPendingMarker != 0) {
      if (IsScanMarker(m_nPendingMarker)) return;
      if (m_pReadBuffer->m_nPendingMarker == m_nPendingMarker) m_pReadBuffer->m_nPendingMarker = 0;
      m_nPendingMarker = 0;
    }
    const int32_t before = m_nBitCount;
    Fill();
    if (m_nBitCount == before && m_nPendingMarker == 0) return;
  }
}

uint32_t OrvBHJReadBitBuffer::GetBits(int32_t n) {
  if (n <= 0) return 0;
  if (m_nBitCount < n) EnsureBits(n);
  const uint32_t v = m_nBits >> (32 - n);
  m_nBits <<= n;
  m_nBitCount -= n;
  return v;
}

void OrvBHJReadBitBuffer::Reset() {
  if (m_nBitCount < 0) {
    m_nPendingMarker = 0;
    EnsureBits(0);
  }
  m_nBits = 0;
  m_nBitCount = 0;
  m_nPendingMarker = 0;
}
