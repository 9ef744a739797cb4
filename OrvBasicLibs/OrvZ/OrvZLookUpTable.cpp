#include "OrvBasicLibs/OrvZ/OrvZLookUpTable.h"

#include "platform/Memory.h"

#include <cstring>

OrvZLookUpTable::~OrvZLookUpTable() { Free(); }

bool OrvZLookUpTable::Allocate(int32_t size) {
  if (size < 0) return false;
  if (!(m_bOwner && m_pData != nullptr && m_lSize == size)) {
    Free();
    m_pData = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(size)));
    if (m_pData == nullptr) return false;
    m_bOwner = true;
    m_lSize = size;
  }
  std::memset(m_pData, 0, static_cast<size_t>(size));
  return true;
}

void OrvZLookUpTable::Share(const OrvZLookUpTable& other) {
  if (&other == this) return;
  Free();
  m_pData = other.m_pData;
  m_lSize = other.m_lSize;
  m_bOwner = false;
}

void OrvZLookUpTable::Free() {
  if (m_bOwner && m_pData != nullptr) platform::HeapFree(m_pData);
  m_pData = nullptr;
  m_lSize = 0;
  m_bOwner = false;
}
