// The shell allocator, which item ID lists come from: zero-filled blocks of the library heap
// (platform::HeapAllocate), freed only through Free. On Windows a wrapper of the allocator
// interface lives for each call; here there is no interface to hold.
#pragma once

#include <cstddef>

class OrvYshMalloc {
 public:
  // A zero-filled block, or null when memory is short.
  static void* Alloc(size_t size);
  // Frees a block of Alloc (null is allowed).
  static void Free(void* block);
};
