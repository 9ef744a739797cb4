#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

std::atomic<int32_t> CurveCacheLimit{0};

OrvZCacheMan<OrvZCnvPolyLine>& CurveCache() {
  static OrvZCacheMan<OrvZCnvPolyLine> cache;
  return cache;
}

void SetCurveCacheLimit(int32_t limit) {
  OrvZCacheMan<OrvZCnvPolyLine>& cache = CurveCache();
  {
    OrvZSemaphoreXRecursiveLocker lock(&cache.m_lock, __LINE__, __FILE__);
    CurveCacheLimit.store(limit, std::memory_order_relaxed);
  }
  if (limit > 0) cache.SetMaxCount(limit);
}

OrvZCnvPolyLineCacheUse::OrvZCnvPolyLineCacheUse(const OrvZCacheManKey& key) {
  m_key = key;
  m_hasKey = OrvZCnvPolyLine::HasKey(key);
  const int32_t limit = CurveCacheLimit.load(std::memory_order_relaxed);
  if (!m_hasKey || limit <= 0) return;
  OrvZCacheMan<OrvZCnvPolyLine>& cache = CurveCache();
  cache.SetMaxCount(limit);
  m_lStatus = cache.SearchOrAdd(m_key, m_container, &m_accessor, true, true);
}

OrvZCnvPolyLineCacheUse::~OrvZCnvPolyLineCacheUse() {
  if (m_lStatus == ORVZ_CACHEMAN_CREATED && m_accessor.GetContents() != nullptr) {
    // The computation failed. The element is given a key no recipe has (a recipe without key never
    // uses the cache) while its curve is still locked, so no thread finds it empty; then it goes.
    OrvZCacheMan<OrvZCnvPolyLine>& cache = CurveCache();
    const OrvZCacheManKey none;
    cache.ChangeKey(m_key, none);
    Release();
    while (cache.DelNoWait(none) != -1) OrvZSleep(0);
  }
  Release();
}

void OrvZCnvPolyLineCacheUse::Release() {
  m_accessor.Reset();
  m_container.SetContents(nullptr, 0);
  m_lStatus = -1;
}

bool OrvZCnvPolyLineCacheUse::TakeHit(OrvZCnvPolyLine& target) {
  if (m_lStatus != 0) return false;
  OrvZCnvPolyLine* cached = m_accessor.Get<OrvZCnvPolyLine>();
  if (cached == nullptr) return false;  // locked by its creator: compute our own
  target = *cached;
  Release();
  return true;
}

void OrvZCnvPolyLineCacheUse::Store(OrvZCnvPolyLine& target, bool setKey) {
  if (m_hasKey && setKey) target.ContentKey = m_key;
  if (m_lStatus == ORVZ_CACHEMAN_CREATED) {
    OrvZCnvPolyLine* element = m_accessor.Get<OrvZCnvPolyLine>();
    if (element != nullptr) *element = target;
  }
  Release();
}
