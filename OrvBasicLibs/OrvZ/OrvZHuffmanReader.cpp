#include "OrvBasicLibs/OrvZ/OrvZHuffmanReader.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <algorithm>

constinit int32_t OrvZReadBufferSize = 4096;

OrvZHuffmanReader::OrvZHuffmanReader(OrvZStorage* storage) { Attach(storage); }

OrvZHuffmanReader::~OrvZHuffmanReader() { Detach(); }

void OrvZHuffmanReader::Attach(OrvZStorage* storage) {
  Detach();
  m_pStorage = storage;
  m_lPosition = storage != nullptr ? storage->GetPosition() : 0;
  m_lWindowStart = 0;
  m_lWindowEnd = 0;
  m_lBufferSize = std::max<int32_t>(OrvZReadBufferSize, 1);
  m_lEnd = -1;
}

void OrvZHuffmanReader::Detach() {
  if (m_pStorage != nullptr) m_pStorage->Seek(m_lPosition, 1);
  m_pStorage = nullptr;
  m_lWindowStart = 0;
  m_lWindowEnd = 0;
}

int32_t OrvZHuffmanReader::Refill() {
  if (m_pStorage == nullptr) return -1;
  int32_t limit = m_pStorage->GetSize();
  if (m_lEnd >= 0 && m_lEnd < limit) limit = m_lEnd;
  const int32_t remaining = limit - m_lPosition;
  if (remaining <= 0 || m_lPosition < 0) return -1;
  if (m_buffer.m_pData == nullptr || m_buffer.m_lCount < m_lBufferSize) {
    if (m_buffer.Create(m_lBufferSize) == nullptr) return -1;
  }
  int32_t status = m_pStorage->Seek(m_lPosition, 1);
  if (status != 0) return status;
  const int32_t count = std::min(m_lBufferSize, remaining);
  // The window is dropped first: a failed read must not leave stale bytes in a range it claims.
  m_lWindowStart = 0;
  m_lWindowEnd = 0;
  status = m_pStorage->ReadExact(m_buffer.m_pData, count);
  if (status != 0) return status;
  m_lWindowStart = m_lPosition;
  m_lWindowEnd = m_lPosition + count;
  return 0;
}

int32_t OrvZHuffmanReader::ReadInt32(int32_t* value, bool bigEndian) {
  uint8_t bytes[4];
  const int32_t start = m_lPosition;
  for (uint8_t& byte : bytes) {
    if (ReadByte(&byte) != 0) {
      m_lPosition = start;  // a word cut short is not consumed
      return -1;
    }
  }
  uint32_t v;
  if (bigEndian) {
    v = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  } else {
    v = (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[0];
  }
  *value = static_cast<int32_t>(v);
  return 0;
}
