#include "OrvBasicLibs/OrvY/OrvYThreadServiceSlots.h"

#include "OrvBasicLibs/OrvY/OrvYThreadService.h"
#include "OrvBasicLibs/OrvY/OrvYThreadServiceWithWindowsShell.h"
#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <new>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYThreadServiceSlots";

// The pools these functions made, held until taken down. Never destroyed: shutdown code may still
// run while static objects go away.
struct Pools {
  OrvZSemaphoreX lock;
  OrvZThreadService::ServiceHandle defaultPool;
  OrvZThreadService::ServiceHandle shellPool;
};

Pools& ThePools() {
  static Pools* const pools = new Pools;
  return *pools;
}

OrvYThreadService* PoolOf(const OrvZThreadService::ServiceHandle& handle) {
  return static_cast<OrvYThreadService*>(handle.m_pContents.load(std::memory_order_acquire));
}

}  // namespace

int16_t OrvYBeginDefaultThreadService() {
  Pools& pools = ThePools();
  OrvZSemaphoreXLocker locker(&pools.lock, __LINE__, kSourceFile);
  if (PoolOf(pools.defaultPool) != nullptr) return -1;
  auto* pool = new (std::nothrow) OrvYThreadService;
  if (pool == nullptr) return -1;
  pools.defaultPool.SetContents(pool, sizeof(OrvYThreadService));
  const int16_t result = pool->Start(2 * OrvYGetProcessorCount() + 64);
  if (result != 0) {
    pools.defaultPool.SetContents(nullptr, 0);
    return result;
  }
  OrvZThreadService::DefaultService().SetContents(pool, sizeof(OrvYThreadService));
  return 0;
}

int16_t OrvYEndDefaultThreadService() {
  Pools& pools = ThePools();
  OrvZSemaphoreXLocker locker(&pools.lock, __LINE__, kSourceFile);
  OrvYThreadService* pool = PoolOf(pools.defaultPool);
  if (pool == nullptr) return -1;
  const int16_t result = pool->Stop();
  OrvZThreadService::ServiceHandle& slot = OrvZThreadService::DefaultService();
  if (slot.m_pContents.load(std::memory_order_acquire) == pool) slot.SetContents(nullptr, 0);
  pools.defaultPool.SetContents(nullptr, 0);
  return result;
}

int16_t OrvYBeginShellThreadService() {
  Pools& pools = ThePools();
  OrvZSemaphoreXLocker locker(&pools.lock, __LINE__, kSourceFile);
  if (PoolOf(pools.shellPool) != nullptr) return -1;
  auto* pool = new (std::nothrow) OrvYThreadServiceWithWindowsShell;
  if (pool == nullptr) return -1;
  pool->m_name = "ThreadService w/Shell[ThreadPool]";
  pools.shellPool.SetContents(pool, sizeof(OrvYThreadServiceWithWindowsShell));
  const int16_t result = pool->Start(OrvYGetKnownProcessorCount());
  OrvZThreadService::ServiceHandle& slot = OrvZThreadService::ShellService();
  if (slot.m_pContents.load(std::memory_order_acquire) == nullptr) {
    slot.SetContents(pool, sizeof(OrvYThreadServiceWithWindowsShell));
  }
  return result;
}

int16_t OrvYEndShellThreadService() {
  Pools& pools = ThePools();
  OrvZSemaphoreXLocker locker(&pools.lock, __LINE__, kSourceFile);
  OrvYThreadService* pool = PoolOf(pools.shellPool);
  if (pool == nullptr) return -1;
  const int16_t result = pool->Stop();
  pools.shellPool.SetContents(nullptr, 0);
  OrvZThreadService::ServiceHandle& slot = OrvZThreadService::ShellService();
  if (slot.m_pContents.load(std::memory_order_acquire) != nullptr) slot.SetContents(nullptr, 0);
  return result;
}
