#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

OrvZStorageMemoryWrite::OrvZStorageMemoryWrite() = default;

OrvZStorageMemoryWrite::~OrvZStorageMemoryWrite() {
  if (m_pBuffer != nullptr) platform::HeapFree(m_pBuffer);
}

int32_t OrvZStorageMemoryWrite::GetKind() { return KIND_MEMORY_WRITE; }

int32_t OrvZStorageMemoryWrite::Seek(int32_t offset, int32_t origin) {
  int64_t target = 0;
  switch (origin) {
    case ORIGIN_START:
      target = offset;
      break;
    case ORIGIN_END:
      target = static_cast<int64_t>(m_lDataSize) + offset;
      break;
    case ORIGIN_CURRENT:
      target = static_cast<int64_t>(m_lDataPosition) + offset;
      break;
    default:
      return STATUS_OK;
  }
  if (target < 0) {
    m_lDataPosition = 0;
    return ERR_OUT_OF_RANGE;
  }
  if (target > m_lDataSize) {
    m_lDataPosition = m_lDataSize;
    return ERR_OUT_OF_RANGE;
  }
  m_lDataPosition = static_cast<int32_t>(target);
  return STATUS_OK;
}

int32_t OrvZStorageMemoryWrite::GetPosition() { return m_lDataPosition; }

bool OrvZStorageMemoryWrite::Reallocate(int32_t capacity, int32_t keep, bool zero) {
  uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(capacity)));
  if (block == nullptr) return false;
  keep = std::clamp(keep, 0, std::min(capacity, m_lCapacity));
  if (keep > 0) std::memcpy(block, m_pBuffer, static_cast<size_t>(keep));
  if (zero) std::memset(block + keep, 0, static_cast<size_t>(capacity - keep));
  if (m_pBuffer != nullptr) platform::HeapFree(m_pBuffer);
  m_pBuffer = block;
  m_lCapacity = capacity;
  m_lStepCount = (capacity + GROW_STEP - 1) / GROW_STEP;
  return true;
}

int32_t OrvZStorageMemoryWrite::SetSize(int32_t size) {
  if (size < 0) return ERR_OUT_OF_RANGE;
  if (size > m_lDataSize) {
    // Whole steps, one more than the size needs; the bytes beyond the old size read as zeros.
    const int64_t capacity = (static_cast<int64_t>(size) / GROW_STEP + 1) * GROW_STEP;
    if (capacity > INT32_MAX) return ERR_NO_MEMORY;
    if (!Reallocate(static_cast<int32_t>(capacity), m_lDataSize, true)) return ERR_NO_MEMORY;
  }
  m_lDataSize = size;
  return STATUS_OK;
}

int32_t OrvZStorageMemoryWrite::GetSize() { return m_lDataSize; }

int32_t OrvZStorageMemoryWrite::Write(const void* data, int32_t* length) {
  const int32_t n = *length;
  if (n <= 0) {
    *length = 0;
    return STATUS_OK;
  }
  const int64_t end = static_cast<int64_t>(m_lDataPosition) + n;
  if (end > INT32_MAX) {
    *length = 0;
    return ERR_NO_MEMORY;  // the stream cannot address it
  }
  if (m_pBuffer == nullptr) {
    const int32_t steps =
        std::max<int32_t>(1, static_cast<int32_t>((static_cast<int64_t>(n) + GROW_STEP - 1) / GROW_STEP));
    const int64_t capacity = m_lFirstAllocSize > 0 ? m_lFirstAllocSize : static_cast<int64_t>(steps) * GROW_STEP;
    if (capacity > INT32_MAX || !Reallocate(static_cast<int32_t>(capacity), 0, false)) {
      *length = 0;
      return ERR_NO_MEMORY;
    }
  }
  if (end > m_lCapacity) {
    const int64_t capacity = std::max<int64_t>(1, (end + GROW_STEP - 1) / GROW_STEP) * GROW_STEP;
    if (capacity > INT32_MAX || !Reallocate(static_cast<int32_t>(capacity), m_lCapacity, false)) {
      *length = 0;
      return ERR_NO_MEMORY;
    }
  }
  std::memcpy(m_pBuffer + m_lDataPosition, data, static_cast<size_t>(n));
  m_lDataPosition = static_cast<int32_t>(end);
  m_lDataSize = std::max(m_lDataSize, m_lDataPosition);
  return STATUS_OK;
}

int32_t OrvZStorageMemoryWrite::Read(void* buffer, int32_t* length) {
  if (m_lDataPosition >= m_lDataSize) {
    *length = 0;
    return ERR_END_OF_DATA;
  }
  const int32_t n = std::clamp(*length, 0, m_lDataSize - m_lDataPosition);
  if (n > 0 && m_pBuffer != nullptr) std::memcpy(buffer, m_pBuffer + m_lDataPosition, static_cast<size_t>(n));
  m_lDataPosition += n;
  *length = n;
  return STATUS_OK;
}

const uint8_t* OrvZStorageMemoryWrite::GetDirectBuffer(int32_t* remaining) {
  if (m_pBuffer == nullptr) {
    if (remaining != nullptr) *remaining = 0;
    return nullptr;
  }
  if (remaining != nullptr) *remaining = std::max(0, m_lDataSize - m_lDataPosition);
  return m_pBuffer + m_lDataPosition;
}
