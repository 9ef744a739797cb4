// The single keeper of real memory for all tiled images: the block pool (OrvZMemRealPool), the
// paged block stores of all sections (OrvZMemVirtual) and the resident list, a least-recently-used
// list of every resident block of every store (head = most recently used).
//
// When the pool is empty, AllocRealMem grows it (in place when the allocator allows) or evicts the
// least recently used unlocked block, writing it to its store's paging file first when it is dirty.
// Eviction runs under the manager lock and may need another store's lock; it only tries that lock
// and passes the store's blocks over when another thread holds it, so two threads evicting from
// each other's stores can never wait for each other.
//
// The growth step, maximum block count and prefer-clean flag are settings written by the image
// host after Init.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZMemRealPool.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

inline constexpr int16_t ORVZ_VMMAN_ENABLED = -10305;

class OrvZMemVirtualManager : public OrvZMemRealPool {
 public:
  OrvZMemVirtualManager();
  ~OrvZMemVirtualManager();

  int16_t Init(int32_t blockSize, int32_t blockCount, OrvZMemAlloc* allocator);
  OrvZMemVirtual* NewMemVirtual(int32_t initial, const char* basePath, OrvZMemVirtualFileIO* io, int32_t growthStep,
                                int32_t maximum);
  int16_t DeleteMemVirtual(OrvZMemVirtual* store);
  int16_t Release();
  // One real block: from the pool, from growth, or (when `evict`) taken from the least recently
  // used unlocked block; null when none can be had.
  void* AllocRealMem(bool evict);
  void FreeRealMem(void* block);
  // Changes the pool size keeping resident blocks valid: 0 in place, 1 moved, or an error.
  int16_t ModifyRealMem(int32_t newCount);
  bool IsEnabled() const { return m_bEnabled.load() != 0; }

  // Whether growth first asks for the available physical memory (start-up turns it on).
  static void SetGrowthMemoryCheck(bool on);

  OrvZListMT m_stores;
  OrvZListMT m_resident;
  int32_t m_lGrowthStep = 0;
  int32_t m_lMaxBlockCount = 0;
  int32_t m_lEvictCursor = 0;
  std::atomic<uint8_t> m_bEnabled{0};
  std::atomic<uint8_t> m_bPreferClean{0};
  OrvZSemaphoreX m_lock;

  // Counters for reports and benchmarks.
  std::atomic<int64_t> m_llEvictions{0};
  std::atomic<int64_t> m_llEvictionWrites{0};

 private:
  // Eviction under the manager lock; null when no block could be taken.
  void* Evict();
  // Takes the memory of a resident handle whose store lock the caller holds (list lock held).
  void* Take(OrvZMemVirtualHandle* handle);
};
