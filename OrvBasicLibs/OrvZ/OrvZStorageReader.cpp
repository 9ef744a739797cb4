#include "OrvBasicLibs/OrvZ/OrvZStorageReader.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <algorithm>

OrvZStorageReader::OrvZStorageReader(OrvZStorage* storage, int32_t blockSize)
    : m_pStorage(storage),
      m_nPosition(storage != nullptr ? storage->GetPosition() : 0),
      m_nWindowStart(0),
      m_nWindowSize(0),
      m_nBlockSize(std::max<int32_t>(blockSize, 16)) {}

OrvZStorageReader::~OrvZStorageReader() {
  if (m_pStorage != nullptr) m_pStorage->Seek(m_nPosition, OrvZStorage::ORIGIN_START);
}

int16_t OrvZStorageReader::Refill() {
  m_nWindowSize = 0;
  if (m_pStorage == nullptr) return -1;
  const int32_t size = m_pStorage->GetSize();
  if (m_nPosition >= size) return -1;
  if (m_Buffer.m_pData == nullptr || m_Buffer.m_lCount < m_nBlockSize) {
    if (m_Buffer.Create(m_nBlockSize) == nullptr) return -1;
  }
  int32_t status = m_pStorage->Seek(m_nPosition, OrvZStorage::ORIGIN_START);
  if (status != 0) return static_cast<int16_t>(status);
  int32_t length = std::min(m_nBlockSize, size - m_nPosition);
  status = m_pStorage->Read(m_Buffer.m_pData, &length);
  if (length <= 0) return static_cast<int16_t>(status != 0 ? status : -1);
  m_nWindowStart = m_nPosition;
  m_nWindowSize = length;
  return 0;
}
