#include "OrvBasicLibs/OrvY/win/OrvYStorageFileRead.h"

#include "OrvBasicLibs/OrvZ/OrvZMemCopy.h"
#include "OrvBasicLibs/OrvZ/OrvZMemException.h"
#include "platform/File.h"

#include <algorithm>

OrvYStorageFileRead::OrvYStorageFileRead(const WCHAR* path) {
  if (path == nullptr) return;
  try {
    m_strPath = path;
  } catch (const std::bad_alloc&) {
    return;
  }
  const HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  m_hFile = file;
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0 || low > INT32_MAX) {
    Release();
    return;
  }
  m_hMapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, low, nullptr);
  if (m_hMapping == nullptr) {
    Release();
    return;
  }
  m_pView = static_cast<const uint8_t*>(MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, 0, low));
  if (m_pView == nullptr) {
    Release();
    return;
  }
  m_lMappedLength = static_cast<int32_t>(low);
  OrvZStorage::SetSize(m_lMappedLength);
  m_bReady = true;
}

OrvYStorageFileRead::~OrvYStorageFileRead() { Release(); }

void OrvYStorageFileRead::Release() {
  if (m_pView != nullptr) UnmapViewOfFile(m_pView);
  if (m_hMapping != nullptr) CloseHandle(m_hMapping);
  if (m_hFile != nullptr) CloseHandle(m_hFile);
  m_pView = nullptr;
  m_hMapping = nullptr;
  m_hFile = nullptr;
  m_lMappedLength = 0;
  m_bReady = false;
  OrvZStorage::SetSize(0);
}

int32_t OrvYStorageFileRead::GetKind() { return KIND_MEM_BROWSE; }

int32_t OrvYStorageFileRead::SetSize(int32_t size) {
  if (size < 0 || size > m_lMappedLength) return ERR_OUT_OF_RANGE;
  return OrvZStorage::SetSize(size);
}

int32_t OrvYStorageFileRead::Read(void* buffer, int32_t* length) {
  if (!m_bReady) return STATUS_FAILED;
  int32_t n = std::max(*length, 0);
  int32_t status = STATUS_OK;
  if (static_cast<int64_t>(m_lPosition) + n > m_lSize) {
    n = std::max(m_lSize - m_lPosition, 0);
    *length = n;
    status = ERR_END_OF_DATA;
  }
  try {
    OrvZMemCopy(buffer, m_pView + m_lPosition, n);
  } catch (const OrvZMemException&) {
    *length = 0;
    return ERR_FILE;
  }
  m_lPosition += n;
  return status;
}

int32_t OrvYStorageFileRead::GetCapabilities() { return CAN_READ | CAN_SEEK | SIZE_KNOWN; }

const uint8_t* OrvYStorageFileRead::GetDirectBuffer(int32_t* remaining) {
  if (!m_bReady) return OrvZStorage::GetDirectBuffer(remaining);
  if (remaining != nullptr) *remaining = std::max(m_lSize - m_lPosition, 0);
  return m_pView + m_lPosition;
}
