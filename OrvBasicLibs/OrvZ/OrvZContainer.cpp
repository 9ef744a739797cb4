#include "OrvBasicLibs/OrvZ/OrvZContainer.h"

#include "platform/Memory.h"

#include <cstring>
#include <new>

OrvZContainer::OrvZContainer(const OrvZContainer& other) { SetData(other.m_pData, other.m_lLength); }

OrvZContainer& OrvZContainer::operator=(const OrvZContainer& other) {
  SetData(other.m_pData, other.m_lLength);
  return *this;
}

OrvZContainer* OrvZContainer::Clone() const {
  OrvZContainer* copy = new (std::nothrow) OrvZContainer;
  if (copy != nullptr) copy->SetData(m_pData, m_lLength);
  return copy;
}

OrvZContainer::~OrvZContainer() { FreeBlock(); }

void OrvZContainer::SetData(const void* bytes, int32_t length) {
  if (length < 0) length = 0;
  // The new block is filled before the old one goes: the source may be this container's own data
  // (assignment to itself).
  uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(length) + 1));
  if (block != nullptr) {
    std::memset(block, 0, static_cast<size_t>(length) + 1);
    if (bytes != nullptr && length > 0) std::memcpy(block, bytes, static_cast<size_t>(length));
  }
  FreeBlock();
  if (block == nullptr) return;
  m_pData = block;
  m_lLength = length;
  m_bOwns = true;
}

void OrvZContainer::FreeBlock() {
  if (m_bOwns && m_pData != nullptr) platform::HeapFree(m_pData);
  m_pData = nullptr;
  m_lLength = 0;
  m_bOwns = false;
}
