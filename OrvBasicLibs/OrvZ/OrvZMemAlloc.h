// Source of the one large range that the real-memory pool of the tiled images carves into blocks.
// The pool never calls the heap or the system itself: it asks an allocator for the range, for
// resizing it, and for making single blocks usable (Commit) or giving their pages back (Decommit).
//
// This base form serves from the library's heap and records every live allocation made through
// Alloc and Realloc, so that FreeAll (and the destructor) can release them all. A heap range may
// move when it grows (MayMove), so the pool relocates its resident blocks after a growth. Platform
// forms (OrvYMemAlloc) reserve address space instead and commit per block, so the pool grows in
// place.
//
// No lock of its own: the pool calls it under the pool's lock.
#pragma once

#include <cstdint>
#include <vector>

struct _ORVZMEMALLOC_ELEMENT {
  void* address;
  uint64_t size;
};

class OrvZMemAlloc {
 public:
  OrvZMemAlloc();
  virtual void* AllocRaw(uint64_t size);
  virtual void* ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize);
  virtual void FreeRaw(void* address, uint64_t size);
  // Releases every recorded allocation with FreeRaw and forgets them.
  virtual void FreeAll();
  virtual ~OrvZMemAlloc();
  // Nothing for null or an address without a record.
  virtual void Free(void* address);
  // New size 0 frees and answers null; a null address allocates; an unrecorded address answers null
  // and changes nothing.
  virtual void* Realloc(void* address, uint64_t newSize);
  virtual void* Alloc(uint64_t size);
  virtual void Commit(void* address, uint64_t size);
  virtual void Decommit(void* address, uint64_t size);
  // Whether a reallocation may answer another address.
  virtual bool MayMove();
  // -1: this form has no limits.
  virtual int16_t SetLimits(double ratio, uint64_t byteCap);
  // The byte cap, 0 for none.
  virtual uint64_t GetLimit();
  // Available physical memory in bytes, -1 when this form cannot tell.
  virtual int32_t GetAvailableMemory();

  OrvZMemAlloc(const OrvZMemAlloc&) = delete;
  OrvZMemAlloc& operator=(const OrvZMemAlloc&) = delete;

  // Live allocations (for tests and diagnostics).
  const std::vector<_ORVZMEMALLOC_ELEMENT>& GetRecords() const { return m_records; }

 protected:
  std::vector<_ORVZMEMALLOC_ELEMENT> m_records;
};
