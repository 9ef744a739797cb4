#include "OrvBasicLibs/OrvZ/OrvZMemRealPool.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstring>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZMemRealPool.cpp";

uint8_t* AlignUp(uint8_t* address, int32_t blockSize) {
  const uint64_t value = reinterpret_cast<uint64_t>(address);
  const uint64_t size = static_cast<uint64_t>(blockSize);
  return reinterpret_cast<uint8_t*>((value + size - 1) / size * size);
}

// The available memory, cached for the whole process because the query reads system files.
std::atomic<int32_t> g_lCachedAvailable{-1};
std::atomic<DWORD> g_dwLastQuery{0};

}  // namespace

OrvZMemRealPool::OrvZMemRealPool() = default;

OrvZMemRealPool::~OrvZMemRealPool() { Release(); }

int16_t OrvZMemRealPool::Init(int32_t blockSize, int32_t blockCount, OrvZMemAlloc* allocator, bool aligned) {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  if (m_pRaw != nullptr || blockSize <= 0 || blockCount <= 0) return ORVZ_POOL_INIT_FAILED;
  m_lBlockSize = (blockSize + 3) & ~3;
  m_pAllocator = allocator != nullptr ? allocator : &m_defaultAllocator;
  m_bAligned = aligned ? 1 : 0;
  const uint64_t bytes = static_cast<uint64_t>(blockCount + (aligned ? 1 : 0)) * static_cast<uint64_t>(m_lBlockSize);
  m_pRaw = static_cast<uint8_t*>(m_pAllocator->Alloc(bytes));
  if (m_pRaw == nullptr || m_blockMap.Init(blockCount) != 0) {
    ReleaseLocked();
    return ORVZ_POOL_INIT_FAILED;
  }
  m_pFirstBlock = aligned ? AlignUp(m_pRaw, m_lBlockSize) : m_pRaw;
  m_pPreviousFirstBlock = m_pFirstBlock;
  m_lBlockCount = blockCount;
  m_lUsed = 0;
  m_lSearchHint = 0;
  return 0;
}

void* OrvZMemRealPool::AllocBlock() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  if (m_lUsed >= m_lBlockCount) return nullptr;
  int32_t index = m_blockMap.FindAndFlip(m_lSearchHint, false);
  if (index < 0) index = m_blockMap.FindAndFlip(0, false);
  m_lSearchHint = index < 0 ? 0 : index;
  if (index < 0) return nullptr;
  ++m_lUsed;
  uint8_t* block = m_pFirstBlock + static_cast<int64_t>(index) * m_lBlockSize;
  m_pAllocator->Commit(block, static_cast<uint64_t>(m_lBlockSize));
  return block;
}

void OrvZMemRealPool::FreeBlock(void* address) {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  if (address == nullptr || m_lUsed <= 0) return;
  const int64_t offset = static_cast<uint8_t*>(address) - m_pFirstBlock;
  if (offset < 0) return;
  const int64_t index = offset / m_lBlockSize;
  if (index >= m_lBlockCount || !m_blockMap.GetBit(static_cast<int32_t>(index))) return;
  m_blockMap.ClearBit(static_cast<int32_t>(index));
  --m_lUsed;
  if (index < m_lSearchHint) m_lSearchHint = static_cast<int32_t>(index);
  m_pAllocator->Decommit(m_pFirstBlock + index * m_lBlockSize, static_cast<uint64_t>(m_lBlockSize));
}

int16_t OrvZMemRealPool::Resize(int32_t newCount) {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  if (m_pRaw == nullptr) return ORVZ_POOL_NOT_ENABLED;
  if (newCount <= 0) return ORVZ_POOL_RESIZE_REFUSED;
  if (newCount < m_lBlockCount && m_blockMap.Find(newCount, true) >= 0) return ORVZ_POOL_RESIZE_REFUSED;
  const uint64_t bytes = static_cast<uint64_t>(newCount + (m_bAligned ? 1 : 0)) * static_cast<uint64_t>(m_lBlockSize);
  const int64_t oldOffset = m_pFirstBlock - m_pRaw;
  uint8_t* moved = static_cast<uint8_t*>(m_pAllocator->Realloc(m_pRaw, bytes));
  if (moved == nullptr) return ORVZ_POOL_RESIZE_REFUSED;
  int16_t result = 0;
  if (moved != m_pRaw) {
    uint8_t* first = m_bAligned ? AlignUp(moved, m_lBlockSize) : moved;
    // The copy kept the bytes' offset from the range's start; an aligned pool's first block may sit
    // at another offset in the new range, so the blocks move with it.
    if (first - moved != oldOffset) {
      const int32_t kept = newCount < m_lBlockCount ? newCount : m_lBlockCount;
      std::memmove(first, moved + oldOffset, static_cast<size_t>(kept) * static_cast<size_t>(m_lBlockSize));
    }
    m_pRaw = moved;
    if (m_lUsed > 0) {
      m_pPreviousFirstBlock = m_pFirstBlock;
      result = 1;
    } else {
      m_pPreviousFirstBlock = first;
    }
    m_pFirstBlock = first;
  }
  m_blockMap.Resize(newCount);
  m_lBlockCount = newCount;
  m_lSearchHint = 0;
  return result;
}

int16_t OrvZMemRealPool::Release() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  return ReleaseLocked();
}

int16_t OrvZMemRealPool::ReleaseLocked() {
  if (m_pRaw != nullptr && m_pAllocator != nullptr) m_pAllocator->Free(m_pRaw);
  m_pRaw = nullptr;
  m_pFirstBlock = nullptr;
  m_pPreviousFirstBlock = nullptr;
  m_blockMap.Clear();
  m_lBlockSize = 0;
  m_lBlockCount = 0;
  m_lUsed = 0;
  m_lSearchHint = 0;
  m_pAllocator = nullptr;
  return 0;
}

bool OrvZMemRealPool::CanGrow(int32_t blocks) {
  OrvZMemAlloc* allocator = nullptr;
  int32_t blockSize = 0;
  {
    OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
    allocator = m_pAllocator;
    blockSize = m_lBlockSize;
  }
  if (allocator == nullptr) return true;
  const DWORD now = GetTickCount();
  const DWORD last = g_dwLastQuery.exchange(now);
  int32_t available = g_lCachedAvailable.load();
  if (available < 0 || now - last > 5) {
    available = allocator->GetAvailableMemory();
    g_lCachedAvailable.store(available);
  }
  if (available < 0) return true;
  return static_cast<int64_t>(available) - 104857600 >= static_cast<int64_t>(blocks) * blockSize;
}

bool OrvZMemRealPool::MayMove() {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  return m_pAllocator != nullptr && m_pAllocator->MayMove();
}

void* OrvZMemRealPool::Relocate(void* address) {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  if (m_pFirstBlock == m_pPreviousFirstBlock || address == nullptr) return address;
  return m_pFirstBlock + (static_cast<uint8_t*>(address) - m_pPreviousFirstBlock);
}

int32_t OrvZMemRealPool::GetUsedCount() const {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  return m_lUsed;
}

int32_t OrvZMemRealPool::GetFreeCount() const {
  OrvZSemaphoreXLocker locker(&m_poolLock, __LINE__, kFile);
  return m_lBlockCount - m_lUsed;
}
