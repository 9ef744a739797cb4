#include "OrvBasicLibs/OrvZ/OrvZStorageCache.h"

#include <algorithm>
#include <cstring>

OrvZStorageCache::OrvZStorageCache(OrvZStorage* source, int32_t windowKiB, bool ownSource)
    : m_pSource(source), m_bOwnSource(ownSource) {
  int64_t capacity = 0;
  if (windowKiB == -1) {
    capacity = source != nullptr ? source->GetSize() : 0;
  } else if (windowKiB > 0) {
    capacity = std::min<int64_t>(static_cast<int64_t>(windowKiB) * 1024, INT32_MAX);
  }
  if (capacity > 0 && m_window.Create(static_cast<int32_t>(capacity)) != nullptr) {
    m_lCapacity = static_cast<int32_t>(capacity);
  }
  m_lBase = source != nullptr ? source->GetPosition() : 0;
  m_lPosition = m_lBase;
  if (source != nullptr && m_lCapacity > 0) FillAt(m_lBase);
}

OrvZStorageCache::~OrvZStorageCache() {
  if (m_pSource != nullptr) {
    // Written bytes reach the source whoever owns it.
    Flush();
    if (m_bOwnSource) {
      delete m_pSource;
    } else if (m_lCapacity > 0) {
      m_pSource->Seek(m_lBase + m_lOffset, ORIGIN_START);
    }
    m_pSource = nullptr;
  }
}

int32_t OrvZStorageCache::GetKind() { return KIND_CACHE; }

bool OrvZStorageCache::WriteBackWindow() {
  if (!m_bDirty) return true;
  if (m_pSource == nullptr || m_pSource->Seek(m_lBase, ORIGIN_START) != STATUS_OK) return false;
  int32_t n = m_lValid;
  if (m_pSource->Write(m_window.m_pData, &n) != STATUS_OK || n != m_lValid) return false;
  m_bDirty = false;
  return true;
}

OrvZStorageCache::Refill OrvZStorageCache::FillAt(int32_t base) {
  if (m_pSource == nullptr) return Refill::Failed;
  if (m_lCapacity <= 0) return Refill::Filled;
  if (!WriteBackWindow()) return Refill::Failed;
  if (m_pSource->Seek(base, ORIGIN_START) != STATUS_OK) return Refill::Failed;
  m_lBase = base;
  m_lOffset = 0;
  m_lValid = 0;
  const int32_t want =
      static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_pSource->GetSize()) - base, 0, m_lCapacity));
  if (want == 0) return Refill::Empty;
  int32_t got = want;
  const int32_t status = m_pSource->Read(m_window.m_pData, &got);
  if (status != STATUS_OK && status != ERR_END_OF_DATA) return Refill::Failed;
  m_lValid = std::clamp(got, 0, want);
  return m_lValid > 0 ? Refill::Filled : Refill::Empty;
}

int32_t OrvZStorageCache::Seek(int32_t offset, int32_t origin) {
  if (m_lCapacity <= 0) {
    if (m_pSource == nullptr) return ERR_SEEK;
    return m_pSource->Seek(offset, origin);
  }
  const int64_t size = DataSize();
  const int64_t logical = static_cast<int64_t>(m_lBase) + m_lOffset;
  int64_t target = logical;
  switch (origin) {
    case ORIGIN_START:
      target = offset;
      break;
    case ORIGIN_END:
      target = size - offset;
      break;
    case ORIGIN_CURRENT:
      target = logical + offset;
      break;
    default:
      break;
  }
  target = std::clamp<int64_t>(target, 0, size);
  m_lPosition = static_cast<int32_t>(target);
  if (target >= m_lBase && target < static_cast<int64_t>(m_lBase) + m_lValid) {
    m_lOffset = static_cast<int32_t>(target - m_lBase);
    return STATUS_OK;
  }
  if (m_pSource == nullptr) return ERR_SEEK;
  return FillAt(static_cast<int32_t>(target)) == Refill::Failed ? ERR_READ_STOPPED : STATUS_OK;
}

int32_t OrvZStorageCache::GetPosition() {
  if (m_lCapacity > 0) return m_lBase + m_lOffset;
  return m_pSource != nullptr ? m_pSource->GetPosition() : m_lPosition;
}

int32_t OrvZStorageCache::SetSize(int32_t size) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  const int32_t status = m_pSource->SetSize(size);
  if (status != STATUS_OK) return status;
  // Bytes of the window beyond the new end would come back with the next write-back.
  if (m_lCapacity > 0 && static_cast<int64_t>(m_lBase) + m_lValid > size) {
    m_lValid = std::max(size - m_lBase, 0);
    m_lOffset = std::min(m_lOffset, m_lValid);
  }
  return STATUS_OK;
}

int64_t OrvZStorageCache::DataSize() {
  const int64_t size = m_pSource != nullptr ? std::max(m_pSource->GetSize(), 0) : 0;
  return m_bDirty ? std::max<int64_t>(size, static_cast<int64_t>(m_lBase) + m_lValid) : size;
}

int32_t OrvZStorageCache::GetSize() { return m_pSource != nullptr ? static_cast<int32_t>(DataSize()) : 0; }

int32_t OrvZStorageCache::Write(const void* data, int32_t* length) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  if (m_lCapacity <= 0) return m_pSource->Write(data, length);
  const int32_t n = *length;
  if (n < 1) {
    *length = 0;
    return STATUS_OK;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  int32_t done = 0;
  while (done < n) {
    if (m_lOffset >= m_lCapacity) {
      if (Advance() == Refill::Failed || m_lOffset >= m_lCapacity) {
        *length = done;
        return ERR_WRITE_STOPPED;
      }
    }
    const int32_t piece = std::min(n - done, m_lCapacity - m_lOffset);
    std::memcpy(m_window.m_pData + m_lOffset, bytes + done, static_cast<size_t>(piece));
    m_lOffset += piece;
    m_lValid = std::max(m_lValid, m_lOffset);
    m_bDirty = true;
    done += piece;
  }
  *length = n;
  return STATUS_OK;
}

int32_t OrvZStorageCache::Read(void* buffer, int32_t* length) {
  if (m_pSource == nullptr) return ERR_READ_STOPPED;
  if (m_lCapacity <= 0) return m_pSource->Read(buffer, length);
  const int32_t n = *length;
  if (n < 1) {
    *length = 0;
    return ERR_END_OF_DATA;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < n) {
    if (m_lOffset >= m_lValid && Advance() != Refill::Filled) break;
    const int32_t piece = std::min(n - done, m_lValid - m_lOffset);
    std::memcpy(out + done, m_window.m_pData + m_lOffset, static_cast<size_t>(piece));
    m_lOffset += piece;
    done += piece;
  }
  *length = done;
  return done > 0 ? STATUS_OK : ERR_END_OF_DATA;
}

int32_t OrvZStorageCache::Flush() {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  if (!WriteBackWindow()) return ERR_WRITE_STOPPED;
  return m_pSource->Flush();
}

int32_t OrvZStorageCache::GetCapabilities() { return m_pSource != nullptr ? m_pSource->GetCapabilities() : 0; }

int32_t OrvZStorageCache::GetByte() {
  if (m_pSource == nullptr) return -1;
  if (m_lCapacity <= 0) {
    uint8_t byte = 0;
    int32_t n = 1;
    return m_pSource->Read(&byte, &n) == STATUS_OK && n == 1 ? byte : -1;
  }
  if (m_lOffset >= m_lValid && Advance() != Refill::Filled) return -1;
  return m_window.m_pData[m_lOffset++];
}
