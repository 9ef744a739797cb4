#include "OrvBasicLibs/OrvZ/OrvZStorageMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

OrvZStorageMemory::OrvZStorageMemory(void* data, int32_t length) : OrvZStorageMemBrowse(data, length) {}

OrvZStorageMemory::OrvZStorageMemory(const OrvZStorageMemory& other)
    : OrvZStorageMemBrowse(nullptr, 0), m_container(other.m_container) {
  const OrvZStorageMemBuffer* shared = static_cast<const OrvZStorageMemBuffer*>(m_container.m_pContents.load());
  if (shared != nullptr && shared->m_buffer.m_pData != nullptr) {
    OrvZStorageMemBrowse::Attach(shared->m_buffer.m_pData, shared->m_buffer.UsedOrCount());
  }
}

OrvZStorageMemory::~OrvZStorageMemory() {
  OrvZStorageMemBrowse::Attach(nullptr, 0);
  m_container.SetContents(nullptr, 0);
}

int32_t OrvZStorageMemory::GetKind() { return KIND_MEMORY; }

int32_t OrvZStorageMemory::SetSize(int32_t size) {
  if (size < 0) return ERR_NO_MEMORY;
  OrvZStorageMemBuffer* fresh = nullptr;
  if (size > 0) {
    fresh = new (std::nothrow) OrvZStorageMemBuffer;
    if (fresh == nullptr) return ERR_NO_MEMORY;
    if (fresh->m_buffer.Create(size) == nullptr) {
      delete fresh;
      return ERR_NO_MEMORY;
    }
    const int32_t keep = std::min(size, m_lSize);
    if (keep > 0 && m_pData != nullptr) std::memcpy(fresh->m_buffer.m_pData, m_pData, static_cast<size_t>(keep));
    std::memset(fresh->m_buffer.m_pData + keep, 0, static_cast<size_t>(size - keep));
  }
  OrvZStorageMemBrowse::Attach(nullptr, 0);
  m_container.SetContents(fresh, fresh != nullptr ? sizeof(OrvZStorageMemBuffer) : 0);
  if (fresh != nullptr) OrvZStorageMemBrowse::Attach(fresh->m_buffer.m_pData, size);
  return STATUS_OK;
}

int32_t OrvZStorageMemory::Write(const void* data, int32_t* length) {
  if (m_lPosition >= m_lSize) {
    *length = 0;
    return ERR_END_OF_DATA;
  }
  const int32_t n = std::clamp(*length, 0, m_lSize - m_lPosition);
  if (n > 0) std::memcpy(const_cast<uint8_t*>(m_pData) + m_lPosition, data, static_cast<size_t>(n));
  *length = n;
  Seek(n, ORIGIN_CURRENT);
  return STATUS_OK;
}

int32_t OrvZStorageMemory::GetCapabilities() { return CAPS_ALL; }
