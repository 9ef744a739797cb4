#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <algorithm>
#include <cstring>

OrvZStorageMemBrowse::OrvZStorageMemBrowse(const void* data, int32_t length)
    : m_pData(static_cast<const uint8_t*>(data)), m_lViewLength(data != nullptr ? std::max(length, 0) : 0) {
  OrvZStorage::SetSize(m_lViewLength);
}

OrvZStorageMemBrowse::~OrvZStorageMemBrowse() = default;

int32_t OrvZStorageMemBrowse::GetKind() { return KIND_MEM_BROWSE; }

int32_t OrvZStorageMemBrowse::Read(void* buffer, int32_t* length) {
  if (m_lPosition >= m_lSize) {
    *length = 0;
    return ERR_END_OF_DATA;
  }
  const int32_t n = std::clamp(*length, 0, m_lSize - m_lPosition);
  if (n > 0) std::memcpy(buffer, m_pData + m_lPosition, static_cast<size_t>(n));
  *length = n;
  Seek(n, ORIGIN_CURRENT);
  return STATUS_OK;
}

int32_t OrvZStorageMemBrowse::GetCapabilities() { return CAN_READ | CAN_SEEK | SIZE_KNOWN; }

int32_t OrvZStorageMemBrowse::GetCacheManKey(OrvZCacheManKey* key) {
  if (key != nullptr && (m_key.m_key1.m_ulKey != 0 || m_key.m_key2.m_ulKey != 0)) {
    *key = m_key;
    return STATUS_OK;
  }
  return OrvZStorage::GetCacheManKey(key);
}

int32_t OrvZStorageMemBrowse::Attach(const void* data, int32_t length) {
  m_pData = static_cast<const uint8_t*>(data);
  m_lViewLength = data != nullptr ? std::max(length, 0) : 0;
  OrvZStorage::SetSize(m_lViewLength);
  return STATUS_OK;
}

int32_t OrvZStorageMemBrowse::SetSize(int32_t size) {
  if (size < 0 || size > m_lViewLength) return ERR_OUT_OF_RANGE;
  return OrvZStorage::SetSize(size);
}

const uint8_t* OrvZStorageMemBrowse::GetData() { return m_pData; }
