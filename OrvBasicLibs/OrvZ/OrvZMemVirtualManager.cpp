#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

#include <vector>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.cpp";

std::atomic<bool> g_bGrowthMemoryCheck{false};

OrvZMemVirtualHandle* AsHandle(OrvZListElement* element) { return static_cast<OrvZMemVirtualHandle*>(element); }

// Holds another store's lock when it could be had without waiting.
class TriedStoreLock {
 public:
  explicit TriedStoreLock(OrvZMemVirtual* store)
      : m_store(store), m_held(store->m_lock.TryLockRecursive(__LINE__, kFile)) {}
  ~TriedStoreLock() {
    if (m_held) m_store->m_lock.UnlockRecursive();
  }
  TriedStoreLock(const TriedStoreLock&) = delete;
  TriedStoreLock& operator=(const TriedStoreLock&) = delete;
  bool Held() const { return m_held; }

 private:
  OrvZMemVirtual* m_store;
  bool m_held;
};

}  // namespace

void OrvZMemVirtualManager::SetGrowthMemoryCheck(bool on) { g_bGrowthMemoryCheck.store(on); }

OrvZMemVirtualManager::OrvZMemVirtualManager() = default;

OrvZMemVirtualManager::~OrvZMemVirtualManager() { Release(); }

int16_t OrvZMemVirtualManager::Init(int32_t blockSize, int32_t blockCount, OrvZMemAlloc* allocator) {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kFile);
  if (m_bEnabled.load() != 0) return ORVZ_VMMAN_ENABLED;
  const int16_t status = OrvZMemRealPool::Init(blockSize, blockCount, allocator, true);
  if (status == 0) {
    m_bEnabled.store(1);
    m_bPreferClean.store(0);
    m_lGrowthStep = 0;
    m_lMaxBlockCount = 0;
    m_lEvictCursor = 0;
  }
  return status;
}

OrvZMemVirtual* OrvZMemVirtualManager::NewMemVirtual(int32_t initial, const char* basePath, OrvZMemVirtualFileIO* io,
                                                     int32_t growthStep, int32_t maximum) {
  if (m_bEnabled.load() == 0) return nullptr;
  auto* store = new OrvZMemVirtual(this);
  if (store->Create(initial, basePath, io, growthStep, maximum) != 0) {
    delete store;
    return nullptr;
  }
  m_stores.AddHead(store);
  return store;
}

int16_t OrvZMemVirtualManager::DeleteMemVirtual(OrvZMemVirtual* store) {
  if (m_bEnabled.load() == 0) return ORVZ_POOL_NOT_ENABLED;
  if (store == nullptr || m_stores.RemoveMember(store) == nullptr) return ORVZ_POOL_NOT_FOUND;
  const int16_t status = store->Close();
  delete store;
  return status;
}

int16_t OrvZMemVirtualManager::Release() {
  if (m_bEnabled.load() == 0) return ORVZ_POOL_NOT_ENABLED;
  for (;;) {
    OrvZListElement* head = m_stores.RemoveHead();
    if (head == nullptr) break;
    auto* store = static_cast<OrvZMemVirtual*>(head);
    store->Close();
    delete store;
  }
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kFile);
  const int16_t status = OrvZMemRealPool::Release();
  if (status == 0) m_bEnabled.store(0);
  return status;
}

void OrvZMemVirtualManager::FreeRealMem(void* block) {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kFile);
  FreeBlock(block);
}

void* OrvZMemVirtualManager::AllocRealMem(bool evict) {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kFile);
  void* block = AllocBlock();
  if (block != nullptr) return block;
  if (m_lGrowthStep > 0 && (!g_bGrowthMemoryCheck.load() || CanGrow(m_lGrowthStep))) {
    OrvZMemAlloc* allocator = GetAllocator();
    const uint64_t cap = allocator != nullptr ? allocator->GetLimit() : 0;
    if (cap > 0) {
      int64_t e = static_cast<int64_t>(cap / static_cast<uint64_t>(GetBlockSize()));
      if (IsAligned()) --e;
      if (e > 0 && m_lMaxBlockCount > e) m_lMaxBlockCount = static_cast<int32_t>(e);
    }
    int64_t target = static_cast<int64_t>(GetBlockCount()) + m_lGrowthStep;
    if (target < 1) {
      target = 1;
    } else if (target > m_lMaxBlockCount) {
      target = m_lMaxBlockCount;
    }
    if (target > GetBlockCount() && ModifyRealMem(static_cast<int32_t>(target)) == 0) {
      block = AllocBlock();
      if (block != nullptr) return block;
    }
  }
  if (!evict) return nullptr;
  return Evict();
}

void* OrvZMemVirtualManager::Take(OrvZMemVirtualHandle* handle) {
  m_resident.OrvZList::Remove(handle);
  void* memory = handle->m_pMemory;
  handle->m_pMemory = nullptr;
  m_llEvictions.fetch_add(1, std::memory_order_relaxed);
  return memory;
}

void* OrvZMemVirtualManager::Evict() {
  OrvZSemaphoreXLocker listLocker(&m_resident.m_listLock, __LINE__, kFile);
  const int32_t n = m_resident.OrvZList::GetCount();
  if (n <= 0) return nullptr;
  const bool preferClean = m_bPreferClean.load() != 0;
  int32_t& c = m_lEvictCursor;
  OrvZListElement* const end = &m_resident.m_sentinel;

  if (preferClean && c >= 0 && c < n) {
    OrvZMemVirtualHandle* tail = AsHandle(end->m_pPrev);
    TriedStoreLock lock(tail->m_pOwner);
    if (lock.Held() && tail->m_bLockKind == OrvZMemVirtualHandle::LOCK_NONE &&
        tail->m_bState == OrvZMemVirtualHandle::STATE_CLEAN) {
      c = n - 1;
      return Take(tail);
    }
  } else {
    c = n - 1;
  }

  // One pass from index `start` towards the head; dirty blocks are written unless `skipDirty`.
  auto pass = [&](int32_t start, bool skipDirty) -> void* {
    OrvZListElement* element = end->m_pPrev;
    for (int32_t i = n - 1; i > start && element != end; --i) element = element->m_pPrev;
    for (int32_t i = start; i >= 0 && element != end; --i, element = element->m_pPrev) {
      OrvZMemVirtualHandle* h = AsHandle(element);
      TriedStoreLock lock(h->m_pOwner);
      if (!lock.Held() || h->m_bLockKind != OrvZMemVirtualHandle::LOCK_NONE) continue;
      if (h->m_bState == OrvZMemVirtualHandle::STATE_CLEAN) {
        c = i;
        return Take(h);
      }
      if (h->m_bState == OrvZMemVirtualHandle::STATE_DIRTY && !skipDirty) {
        const int32_t index = static_cast<int32_t>(h - h->m_pOwner->m_handles.get());
        if (h->m_pOwner->WriteBlock(index) == 0) {
          m_llEvictionWrites.fetch_add(1, std::memory_order_relaxed);
          return Take(h);
        }
      }
    }
    return nullptr;
  };

  const bool inOldestThird = c >= (2 * n) / 3;
  const bool skipDirty = inOldestThird && preferClean;
  void* block = pass(inOldestThird ? c : n - 1, skipDirty);
  if (block == nullptr && skipDirty) block = pass(n - 1, false);
  return block;
}

int16_t OrvZMemVirtualManager::ModifyRealMem(int32_t newCount) {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kFile);
  if (m_bEnabled.load() == 0) return ORVZ_POOL_NOT_ENABLED;
  const bool moving = MayMove();
  const bool shrinking = newCount < GetBlockCount();
  if (!moving && !shrinking) return Resize(newCount);

  // Every store is held (tried only) so that no handle changes while blocks move.
  std::vector<OrvZMemVirtual*> held;
  auto releaseAll = [&held]() {
    for (OrvZMemVirtual* store : held) store->m_lock.UnlockRecursive();
    held.clear();
  };
  {
    OrvZSemaphoreXLocker storesLocker(&m_stores.m_listLock, __LINE__, kFile);
    for (OrvZListElement* e = m_stores.m_sentinel.m_pNext; e != &m_stores.m_sentinel; e = e->m_pNext) {
      auto* store = static_cast<OrvZMemVirtual*>(e);
      if (!store->m_lock.TryLockRecursive(__LINE__, kFile)) {
        releaseAll();
        return ORVZ_POOL_RESIZE_REFUSED;
      }
      held.push_back(store);
    }
  }
  int16_t result = 0;
  {
    OrvZSemaphoreXLocker listLocker(&m_resident.m_listLock, __LINE__, kFile);
    OrvZListElement* const end = &m_resident.m_sentinel;
    for (OrvZListElement* e = end->m_pNext; e != end; e = e->m_pNext) {
      if (AsHandle(e)->m_bLockKind != OrvZMemVirtualHandle::LOCK_NONE) result = ORVZ_POOL_RESIZE_REFUSED;
    }
    if (result == 0 && shrinking) {
      const int64_t bs = GetBlockSize();
      uint8_t* first = GetFirstBlock();
      for (OrvZListElement* e = end->m_pPrev; e != end && result == 0;) {
        OrvZListElement* previous = e->m_pPrev;
        OrvZMemVirtualHandle* h = AsHandle(e);
        const int64_t offset = static_cast<uint8_t*>(h->m_pMemory) - first;
        if (offset >= 0 && offset < bs * GetBlockCount()) {
          if (offset % bs != 0) {
            result = ORVZ_POOL_NOT_FOUND;
            break;
          }
          if (offset / bs >= newCount) {
            if (h->m_bState == OrvZMemVirtualHandle::STATE_DIRTY) {
              const int32_t index = static_cast<int32_t>(h - h->m_pOwner->m_handles.get());
              const int16_t status = h->m_pOwner->WriteBlock(index);
              if (status != 0) {
                result = status;
                break;
              }
            }
            FreeBlock(Take(h));
          }
        }
        e = previous;
      }
    }
    if (result == 0) {
      result = Resize(newCount);
      if (result == 1) {
        for (OrvZListElement* e = end->m_pNext; e != end; e = e->m_pNext) {
          AsHandle(e)->m_pMemory = Relocate(AsHandle(e)->m_pMemory);
        }
      }
    }
  }
  releaseAll();
  return result;
}
