#include "OrvBasicLibs/OrvY/win/OrvYTccbManager.h"

#include "OrvBasicLibs/OrvY/OrvYMemoryStatus.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbSection.h"

#include <new>

OrvYTccbManager::OrvYTccbManager() = default;

OrvYTccbManager::~OrvYTccbManager() { DeleteAllSections(); }

OrvZTccbSection* OrvYTccbManager::CreateSectionObject(OrvZMemVirtual* memory) {
  return new (std::nothrow) OrvYTccbSection(memory);
}

int16_t OrvYTccbManager::Init(int64_t memoryBytes, OrvZMemAlloc* allocator, uint64_t byteCap, int32_t blockBytes) {
  const int64_t available = OrvYGetMemoryStatus();
  if (memoryBytes < 0) memoryBytes += available;
  if (memoryBytes > available) {
    const int64_t limit = (static_cast<int64_t>(OrvYGetTotalPhysMemoryCapped()) - 25165824) / 2;
    if (limit < memoryBytes) memoryBytes = limit;
  }
  if (memoryBytes < ORVY_TCCB_MINIMUM_MEMORY) memoryBytes = ORVY_TCCB_MINIMUM_MEMORY;
  if (allocator == nullptr) {
    allocator = &m_alloc;
    m_alloc.SetLimits(-1.0, byteCap);
  }
  // The pool takes (blocks + 1) blocks of its allocator; they must fit under its cap.
  const uint64_t cap = allocator->GetLimit();
  if (cap > 0 && blockBytes > 0) {
    const int64_t fitting = static_cast<int64_t>(cap / static_cast<uint64_t>(blockBytes)) - 1;
    if ((memoryBytes + blockBytes - 1) / blockBytes > fitting) memoryBytes = fitting * blockBytes;
  }
  return OrvZTccbManager::Init(memoryBytes, allocator, static_cast<int32_t>(byteCap), blockBytes);
}

OrvYTccbSection* OrvYTccbManager::CreateSection(int64_t memoryBytes, const char* name, const char* directory,
                                                OrvZMemVirtualFileIO* io, int64_t pagingBytes) {
  if (io != nullptr) {
    return static_cast<OrvYTccbSection*>(OrvZTccbManager::CreateSection(memoryBytes, name, directory, io, pagingBytes));
  }
  auto* own = new (std::nothrow) OrvYTccbFileIO;
  if (own == nullptr) return nullptr;
  OrvZTccbSection* created = OrvZTccbManager::CreateSection(memoryBytes, name, directory, own, pagingBytes);
  if (created == nullptr) {
    delete own;
    return nullptr;
  }
  auto* section = static_cast<OrvYTccbSection*>(created);
  section->m_pOwnedFileIO = own;
  return section;
}
