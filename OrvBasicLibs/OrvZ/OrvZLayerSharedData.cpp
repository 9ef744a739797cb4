#include "OrvBasicLibs/OrvZ/OrvZLayerSharedData.h"

#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "platform/Memory.h"

void* OrvZLayerSharedData::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZLayerSharedData::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZLayerSharedData::~OrvZLayerSharedData() {
  for (OrvZTccb*& image : m_pImages) {
    if (image != nullptr) image->Release();
    image = nullptr;
  }
  if (m_pMemory != nullptr) platform::HeapFree(m_pMemory);
  m_lMemoryLength = 0;
  m_pMemory = nullptr;
  // m_levels frees its curves as a member.
}

int16_t OrvZLayerSharedData::Release() {
  if (m_lRefCount <= 0) return -1;
  if (m_lRefCount >= 2) {
    --m_lRefCount;
    return 0;
  }
  delete this;
  return 0;
}

void OrvZLayerSharedData::Assign(OrvZLayerSharedData** slot, OrvZLayerSharedData* record) {
  if (record != nullptr) record->AddRef();
  OrvZLayerSharedData* old = *slot;
  *slot = record;
  if (old != nullptr) old->Release();
}
