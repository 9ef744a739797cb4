// The real memory of all tiled images: one large range from an allocator (OrvZMemAlloc) cut into
// equal blocks of the tile block size, handed out one at a time by a bit search. Tiles never go
// through the general heap: a block is taken and given back in constant time, and the platform
// allocator commits and decommits the pages of single blocks.
//
// Aligned pools get one block more from the allocator and start at a multiple of the block size.
// A resize keeps the blocks in place when the allocator can (reserved address space); when the
// range moves, Relocate translates addresses of blocks handed out before the move.
//
// Every operation holds the pool lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBitArray.h"
#include "OrvBasicLibs/OrvZ/OrvZMemAlloc.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>

inline constexpr int16_t ORVZ_POOL_INIT_FAILED = -10301;
inline constexpr int16_t ORVZ_POOL_NOT_ENABLED = -10306;
inline constexpr int16_t ORVZ_POOL_NOT_FOUND = -10307;
inline constexpr int16_t ORVZ_POOL_RESIZE_REFUSED = -10323;

class OrvZMemRealPool {
 public:
  OrvZMemRealPool();
  ~OrvZMemRealPool();
  OrvZMemRealPool(const OrvZMemRealPool&) = delete;
  OrvZMemRealPool& operator=(const OrvZMemRealPool&) = delete;

  int16_t Init(int32_t blockSize, int32_t blockCount, OrvZMemAlloc* allocator, bool aligned);
  // A free block (committed), or null when all are handed out.
  void* AllocBlock();
  // Gives a block back (decommitted); unknown addresses are ignored.
  void FreeBlock(void* address);
  // 0 resized in place, 1 resized and moved (blocks were handed out: relocate them), or an error.
  int16_t Resize(int32_t newCount);
  int16_t Release();
  // Whether `blocks` more blocks leave at least 100 MiB of physical memory available.
  bool CanGrow(int32_t blocks);
  bool MayMove();
  // An address handed out before the latest move, translated into the moved range.
  void* Relocate(void* address);

  int32_t GetBlockSize() const { return m_lBlockSize; }
  int32_t GetBlockCount() const { return m_lBlockCount; }
  int32_t GetUsedCount() const;
  int32_t GetFreeCount() const;
  OrvZMemAlloc* GetAllocator() const { return m_pAllocator; }
  uint8_t* GetFirstBlock() const { return m_pFirstBlock; }
  bool IsAligned() const { return m_bAligned != 0; }

 protected:
  mutable OrvZSemaphoreX m_poolLock;
  uint8_t* m_pRaw = nullptr;
  uint8_t* m_pFirstBlock = nullptr;
  int32_t m_lBlockSize = 0;
  int32_t m_lBlockCount = 0;
  int32_t m_lUsed = 0;
  int32_t m_lSearchHint = 0;
  OrvZBitArray m_blockMap;
  OrvZMemAlloc* m_pAllocator = nullptr;
  OrvZMemAlloc m_defaultAllocator;
  uint8_t* m_pPreviousFirstBlock = nullptr;
  uint8_t m_bAligned = 0;

 private:
  int16_t ReleaseLocked();
};
