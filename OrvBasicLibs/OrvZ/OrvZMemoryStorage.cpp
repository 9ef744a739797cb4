#include "OrvBasicLibs/OrvZ/OrvZMemoryStorage.h"

#include <algorithm>
#include <cstring>

OrvZMemoryStorage::OrvZMemoryStorage(void* data, int32_t length)
    : m_pData(static_cast<uint8_t*>(data)), m_lBlockLength(data != nullptr ? std::max(length, 0) : 0) {
  OrvZStorage::SetSize(m_lBlockLength);
}

OrvZMemoryStorage::~OrvZMemoryStorage() = default;

int32_t OrvZMemoryStorage::SetSize(int32_t size) {
  if (size < 0 || size > m_lBlockLength) return ERR_OUT_OF_RANGE;
  return OrvZStorage::SetSize(size);
}

int32_t OrvZMemoryStorage::Read(void* buffer, int32_t* length) {
  int32_t n = std::max(*length, 0);
  int32_t status = STATUS_OK;
  if (static_cast<int64_t>(m_lPosition) + n > m_lSize) {
    n = std::max(m_lSize - m_lPosition, 0);
    *length = n;
    status = ERR_READ_STOPPED;
  }
  if (n > 0) std::memcpy(buffer, m_pData + m_lPosition, static_cast<size_t>(n));
  Seek(n, ORIGIN_CURRENT);
  return status;
}

int32_t OrvZMemoryStorage::Write(const void* data, int32_t* length) {
  int32_t n = std::max(*length, 0);
  int32_t status = STATUS_OK;
  if (static_cast<int64_t>(m_lPosition) + n > m_lSize) {
    n = std::max(m_lSize - m_lPosition, 0);
    *length = n;
    status = ERR_WRITE_STOPPED;
  }
  if (n > 0) std::memcpy(m_pData + m_lPosition, data, static_cast<size_t>(n));
  Seek(n, ORIGIN_CURRENT);
  return status;
}

int32_t OrvZMemoryStorage::Attach(void* data, int32_t length) {
  m_pData = static_cast<uint8_t*>(data);
  m_lBlockLength = data != nullptr ? std::max(length, 0) : 0;
  return SetSize(m_lBlockLength);
}

uint8_t* OrvZMemoryStorage::GetData() { return m_pData; }
