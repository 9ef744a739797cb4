#include "OrvBasicLibs/OrvZ/OrvZOwnedBlock.h"

#include "platform/Memory.h"

OrvZOwnedBlock::OrvZOwnedBlock(size_t bytes) : m_pBlock(platform::HeapAllocate(bytes)), m_bOwned(m_pBlock != nullptr) {}

void OrvZOwnedBlock::Free() {
  if (!m_bOwned) return;
  if (m_pBlock != nullptr) platform::HeapFree(m_pBlock);
  m_pBlock = nullptr;
  m_bOwned = false;
}
