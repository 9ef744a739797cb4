#include "OrvBasicLibs/OrvZ/OrvZMemAlloc.h"

#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

OrvZMemAlloc::OrvZMemAlloc() = default;

OrvZMemAlloc::~OrvZMemAlloc() { OrvZMemAlloc::FreeAll(); }

void* OrvZMemAlloc::AllocRaw(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  return platform::HeapAllocate(static_cast<size_t>(size));
}

void* OrvZMemAlloc::ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize) {
  if (newSize > SIZE_MAX) return nullptr;
  void* moved = platform::HeapAllocate(static_cast<size_t>(newSize));
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, address, static_cast<size_t>(std::min(newSize, oldSize)));
  platform::HeapFree(address);
  return moved;
}

void OrvZMemAlloc::FreeRaw(void* address, uint64_t /*size*/) { platform::HeapFree(address); }

void OrvZMemAlloc::FreeAll() {
  // Each form's destructor calls this before its own part is gone, so FreeRaw is its own.
  std::vector<_ORVZMEMALLOC_ELEMENT> records;
  records.swap(m_records);
  for (const _ORVZMEMALLOC_ELEMENT& record : records) FreeRaw(record.address, record.size);
}

void OrvZMemAlloc::Free(void* address) {
  if (address == nullptr) return;
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    if (it->address == address) {
      FreeRaw(it->address, it->size);
      m_records.erase(it);
      return;
    }
  }
}

void* OrvZMemAlloc::Realloc(void* address, uint64_t newSize) {
  if (newSize == 0) {
    Free(address);
    return nullptr;
  }
  if (address == nullptr) return Alloc(newSize);
  for (_ORVZMEMALLOC_ELEMENT& record : m_records) {
    if (record.address == address) {
      void* result = ReallocRaw(address, newSize, record.size);
      if (result != nullptr) record = {result, newSize};
      return result;
    }
  }
  return nullptr;
}

void* OrvZMemAlloc::Alloc(uint64_t size) {
  void* address = AllocRaw(size);
  if (address != nullptr) m_records.push_back({address, size});
  return address;
}

void OrvZMemAlloc::Commit(void* /*address*/, uint64_t /*size*/) {}

void OrvZMemAlloc::Decommit(void* /*address*/, uint64_t /*size*/) {}

bool OrvZMemAlloc::MayMove() { return true; }

int16_t OrvZMemAlloc::SetLimits(double /*ratio*/, uint64_t /*byteCap*/) { return -1; }

uint64_t OrvZMemAlloc::GetLimit() { return 0; }

int32_t OrvZMemAlloc::GetAvailableMemory() { return -1; }
