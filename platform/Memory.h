// Heap blocks for the library's own allocations, with a replaceable allocator (tests use it to
// make allocations fail), and aligned blocks with an offset.
#pragma once

#include <cstddef>

namespace platform {

class Allocator {
 public:
  virtual ~Allocator() = default;
  // A block of at least `bytes` bytes aligned for any scalar type, or null.
  virtual void* Allocate(size_t bytes) = 0;
  virtual void Free(void* block) = 0;
};

// Installs `allocator` (null restores the C library heap); answers the allocator installed before.
Allocator* SetAllocator(Allocator* allocator);

// A block from the installed allocator, or null. Zero bytes gives a distinct non-null block.
void* HeapAllocate(size_t bytes);
void HeapFree(void* block);

// A block of `bytes` bytes whose address plus `offset` is a multiple of `alignment` (a power of
// two); null when `alignment` is not a power of two, `offset` is not below `bytes` (for non-empty
// blocks) or memory is short. Released only by AlignedFree.
void* AlignedOffsetMalloc(size_t bytes, size_t alignment, size_t offset);
void AlignedFree(void* block);

}  // namespace platform
