#include "OrvBasicLibs/OrvZ/OrvZStorageFilter.h"

OrvZStorageFilter::OrvZStorageFilter(OrvZStorage* source) : m_pSource(source) {
  if (source != nullptr) m_lFilterPosition = source->GetPosition();
}

OrvZStorageFilter::~OrvZStorageFilter() = default;

int32_t OrvZStorageFilter::GetKind() { return KIND_FILTER; }

void OrvZStorageFilter::Follow(int32_t status, int32_t moved) {
  if (status == STATUS_OK && static_cast<int64_t>(m_lFilterPosition) + moved <= INT32_MAX) {
    m_lFilterPosition += moved;
  } else {
    m_lFilterPosition = m_pSource->GetPosition();
  }
}

int32_t OrvZStorageFilter::Seek(int32_t offset, int32_t origin) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  const int32_t status = m_pSource->Seek(offset, origin);
  if (status != STATUS_OK) return status;
  m_lFilterPosition = m_pSource->GetPosition();
  return STATUS_OK;
}

int32_t OrvZStorageFilter::GetPosition() { return m_pSource != nullptr ? m_lFilterPosition : ERR_NO_SOURCE; }

int32_t OrvZStorageFilter::SetSize(int32_t size) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  const int32_t status = m_pSource->SetSize(size);
  if (status != STATUS_OK) return status;
  m_lFilterPosition = m_pSource->GetPosition();
  return STATUS_OK;
}

int32_t OrvZStorageFilter::GetSize() { return m_pSource != nullptr ? m_pSource->GetSize() : 0; }

int32_t OrvZStorageFilter::Write(const void* data, int32_t* length) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  const int32_t status = m_pSource->Write(data, length);
  Follow(status, *length);
  return status;
}

int32_t OrvZStorageFilter::Read(void* buffer, int32_t* length) {
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  const int32_t status = m_pSource->Read(buffer, length);
  Follow(status, *length);
  return status;
}

int32_t OrvZStorageFilter::Flush() { return m_pSource != nullptr ? m_pSource->Flush() : ERR_NO_SOURCE; }

int32_t OrvZStorageFilter::GetCapabilities() { return m_pSource != nullptr ? m_pSource->GetCapabilities() : 0; }
