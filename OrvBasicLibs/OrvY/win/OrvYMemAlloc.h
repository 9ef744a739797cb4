// The real-memory pool's allocator on this system: one reservation of address space that the pool
// grows into in place, with pages made usable and given back per block.
//
// A reservation is an anonymous mapping with MAP_NORESERVE: it costs address space only, and a
// block's pages are backed by memory when first touched, so Commit has nothing to do. Decommit gives
// a block's pages back at once (madvise MADV_DONTNEED; the next touch reads zeros). Release unmaps
// the whole reserved size, remembered per reservation. Blocks are expected to be multiples of the
// page size; Decommit leaves the partial pages at the edges of a range alone.
//
// The reservation is as large as the total physical memory, or the asked size widened by the ratio,
// and never above the byte cap. A reservation smaller than what was asked is refused (null): the pool
// addresses every block of what it asked for, and touching beyond a mapping would crash.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZMemAlloc.h"

#include <cstdint>
#include <vector>

class OrvYMemAlloc : public OrvZMemAlloc {
 public:
  OrvYMemAlloc();
  ~OrvYMemAlloc() override;

  void* AllocRaw(uint64_t size) override;
  // Growing beyond the reserved size answers null (the old range stays usable); shrinking gives
  // the tail's pages back. The address never changes.
  void* ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize) override;
  void FreeRaw(void* address, uint64_t size) override;
  void Commit(void* address, uint64_t size) override;
  void Decommit(void* address, uint64_t size) override;
  bool MayMove() override;
  int16_t SetLimits(double ratio, uint64_t byteCap) override;
  uint64_t GetLimit() override;
  int32_t GetAvailableMemory() override;

  double m_dRatio = 0.0;
  uint64_t m_ullReservedSize = 0;  // bytes of the latest reservation
  uint64_t m_ullByteCap = 0;       // 0 = none

 private:
  struct Reservation {
    void* address;
    uint64_t size;
  };
  std::vector<Reservation> m_reservations;
};
