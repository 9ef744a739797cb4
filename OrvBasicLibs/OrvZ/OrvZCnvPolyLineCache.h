// The process-wide cache of finished tone curves, and the protocol every curve operation with a
// recipe key follows to use it. Building a curve from a recipe (a gamma curve at 1024 samples, an
// inverse, a composition) costs far more than copying one, and the develop pipeline asks for the
// same recipes each time it is built for an image or a preview.
//
// The cache is off (CurveCacheLimit 0) until the application's start-up switches it on with
// SetCurveCacheLimit(128). Cached curves are never changed after they have been filled; users get
// copies.
//
// Protocol (OrvZCnvPolyLineCacheUse): make the key (no key: no cache); look it up, creating an
// empty element when missing; a hit copies the cached curve; otherwise the operation computes its
// curve, and on success the curve takes the key as its content key and fills the new element. The
// creator holds the element's curve locked until it is filled, and a thread that finds an element
// locked computes its own copy instead of waiting: no thread waits for another's computation, and
// one recipe is entered once. A computation that fails takes its element out of the cache again, so
// no empty curve is ever found under a recipe key.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"

#include <atomic>
#include <cstdint>

// Element limit of the curve cache; 0 (the cache is off) until start-up sets it.
extern std::atomic<int32_t> CurveCacheLimit;

// The curve cache, created on first use and destroyed at exit.
OrvZCacheMan<OrvZCnvPolyLine>& CurveCache();

// Start-up switch: sets CurveCacheLimit and, for a limit of 1 or more, the cache's element limit
// (under the cache's lock, trimming to it). A limit of 0 or less switches the cache off; curves
// already cached stay until they are evicted.
void SetCurveCacheLimit(int32_t limit);

class OrvZCnvPolyLineCacheUse {
 public:
  // Looks the key up when it is a key and the cache is on, creating the element on a miss.
  explicit OrvZCnvPolyLineCacheUse(const OrvZCacheManKey& key);
  // A created element that was not filled is taken out of the cache.
  ~OrvZCnvPolyLineCacheUse();
  OrvZCnvPolyLineCacheUse(const OrvZCnvPolyLineCacheUse&) = delete;
  OrvZCnvPolyLineCacheUse& operator=(const OrvZCnvPolyLineCacheUse&) = delete;

  // On a hit, target becomes a copy of the cached curve (points and both keys) and the answer is
  // true; the operation then ends.
  bool TakeHit(OrvZCnvPolyLine& target);
  // After a successful computation: target's content key becomes the recipe key (when there is
  // one and `setKey`), and a created element receives a copy of target. Releases the element.
  void Store(OrvZCnvPolyLine& target, bool setKey = true);

  const OrvZCacheManKey& Key() const { return m_key; }

 private:
  void Release();

  OrvZCacheManKey m_key;
  OrvZObjContainer<OrvZCnvPolyLine> m_container;
  OrvZObjAccessor m_accessor;
  int16_t m_lStatus = -1;  // of the lookup: 0 found, 2 created, else not used
  bool m_hasKey = false;
};
