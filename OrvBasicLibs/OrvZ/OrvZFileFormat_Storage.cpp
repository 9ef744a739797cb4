#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

OrvZFileFormat_Storage::OrvZFileFormat_Storage(OrvZStorage* storage, bool write) : m_pStorage(storage) {
  if (m_pStorage == nullptr) return;
  m_lOrigin = m_pStorage->GetPosition();
  if (write) {
    CreateOverwrite(nullptr);
  } else {
    OpenRead(nullptr);
  }
}

OrvZFileFormat_Storage::~OrvZFileFormat_Storage() {
  // Done here: while the base destructor runs, these primitives are no longer the storage's.
  if (m_bInChunk && m_bWriting) EndChunk();
  if (m_bOpen) Close();
}

int32_t OrvZFileFormat_Storage::FileCreateNew(const char*) { return 0; }

int32_t OrvZFileFormat_Storage::FileOpenRead(const char*) { return 0; }

int32_t OrvZFileFormat_Storage::FileOpenWrite(const char*) { return 0; }

int32_t OrvZFileFormat_Storage::FileClose() {
  if (m_pStorage != nullptr && m_pStorage->GetPosition() < m_lHighest) {
    m_pStorage->Seek(m_lHighest, OrvZStorage::ORIGIN_START);
  }
  return 0;
}

int32_t OrvZFileFormat_Storage::FileWrite(const void* data, int32_t n) {
  if (m_pStorage == nullptr || data == nullptr || n < 0) return ERR_WRITE;
  int32_t length = n;
  const int32_t status = m_pStorage->Write(data, &length);
  if (status != 0) return status;
  return length == n ? 0 : ERR_WRITE;
}

int32_t OrvZFileFormat_Storage::FileRead(void* buffer, int32_t n) {
  if (m_pStorage == nullptr || buffer == nullptr || n < 0) return ERR_READ;
  int32_t length = n;
  const int32_t status = m_pStorage->Read(buffer, &length);
  if (status != 0) return status;
  return length == n ? 0 : ERR_READ;
}

int32_t OrvZFileFormat_Storage::FileRemove(const char*) { return ERR_NOT_SUPPORTED; }

int32_t OrvZFileFormat_Storage::FileRename(const char*, const char*) { return ERR_NOT_SUPPORTED; }

int32_t OrvZFileFormat_Storage::SetFileName(const char*) { return ERR_NOT_SUPPORTED; }

int32_t OrvZFileFormat_Storage::FileTell(int32_t* offset) {
  if (m_pStorage == nullptr) return ERR_TELL;
  if (offset != nullptr) *offset = m_pStorage->GetPosition() - m_lOrigin;
  return 0;
}

int32_t OrvZFileFormat_Storage::FileSeek(int32_t offset) {
  if (m_pStorage == nullptr) return ERR_SEEK;
  const int64_t target = int64_t{m_lOrigin} + offset;
  if (target < 0 || target > 0x7FFFFFFF) return ERR_SEEK;
  const int32_t current = m_pStorage->GetPosition();
  if (target < current && current > m_lHighest) m_lHighest = current;
  return m_pStorage->Seek(static_cast<int32_t>(target), OrvZStorage::ORIGIN_START);
}

bool OrvZFileFormat_Storage::ContainerSize(int64_t* size) {
  if (m_pStorage == nullptr || (m_pStorage->GetCapabilities() & OrvZStorage::SIZE_KNOWN) == 0) return false;
  *size = int64_t{m_pStorage->GetSize()} - m_lOrigin;
  return true;
}
