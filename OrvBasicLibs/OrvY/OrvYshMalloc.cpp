#include "OrvBasicLibs/OrvY/OrvYshMalloc.h"

#include "platform/Memory.h"

#include <cstring>

void* OrvYshMalloc::Alloc(size_t size) {
  void* block = platform::HeapAllocate(size);
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

void OrvYshMalloc::Free(void* block) {
  if (block != nullptr) platform::HeapFree(block);
}
