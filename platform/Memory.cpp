#include "platform/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {
namespace {

class CHeap final : public Allocator {
 public:
  void* Allocate(size_t bytes) override { return std::malloc(bytes == 0 ? 1 : bytes); }
  void Free(void* block) override { std::free(block); }
};

constinit CHeap g_heap;
std::atomic<Allocator*> g_allocator{nullptr};

Allocator& Current() {
  Allocator* a = g_allocator.load(std::memory_order_acquire);
  return a != nullptr ? *a : g_heap;
}

bool IsPowerOfTwo(size_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

Allocator* SetAllocator(Allocator* allocator) { return g_allocator.exchange(allocator, std::memory_order_acq_rel); }

void* HeapAllocate(size_t bytes) { return Current().Allocate(bytes); }

void HeapFree(void* block) {
  if (block != nullptr) Current().Free(block);
}

// Layout: [raw block ... | original pointer | user block], where user block + offset is aligned.
void* AlignedOffsetMalloc(size_t bytes, size_t alignment, size_t offset) {
  if (!IsPowerOfTwo(alignment)) return nullptr;
  if (bytes != 0 && offset >= bytes) return nullptr;
  const size_t header = sizeof(void*);
  const size_t limit = std::numeric_limits<size_t>::max();
  if (bytes > limit - alignment - header) return nullptr;
  void* raw = HeapAllocate(bytes + alignment - 1 + header);
  if (raw == nullptr) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw) + header + offset;
  uintptr_t aligned = (start + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
  uintptr_t user = aligned - offset;
  std::memcpy(reinterpret_cast<void*>(user - header), &raw, header);  // may be unaligned with an offset
  return reinterpret_cast<void*>(user);
}

void AlignedFree(void* block) {
  if (block == nullptr) return;
  void* raw = nullptr;
  std::memcpy(&raw, static_cast<char*>(block) - sizeof(void*), sizeof(void*));
  HeapFree(raw);
}

}  // namespace platform
