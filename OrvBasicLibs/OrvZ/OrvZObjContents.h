// Base of every object that several owners and threads share. The object carries its own reference
// count and lock; owners hold it through OrvZObjContainer, which moves references, and work on it
// through OrvZObjAccessor, which holds the object's lock. When the last container lets go, the
// object is asked through OnFinalRelease whether it is to be deleted, so that objects owned
// elsewhere (a tiled image that goes back to its section) can refuse.
//
// Objects that enter a container for the first time with a size are counted in
// OrvZObjContentsMemCounter() until their last reference goes.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvZObjContents {
 public:
  // Values of the life-cycle marker. It is written for memory dumps and never read by the library.
  static constexpr int32_t MARK_CONSTRUCTED = 0;
  static constexpr int32_t MARK_COPIED = 1;
  static constexpr int32_t MARK_DELETING = -2;
  static constexpr int32_t MARK_DESTROYED = 2;

  OrvZObjContents();
  // The second constructor form: a copy is a new, unshared object with a fresh lock, so derived
  // classes can copy their own data; only the marker tells it apart.
  OrvZObjContents(const OrvZObjContents& other);
  // Reference count, lock and statistics stay with the object; derived classes assign their data.
  OrvZObjContents& operator=(const OrvZObjContents& other);

  // Asked when the last counted container reference goes: true means that the object is deleted.
  // Classes that release resources held elsewhere do it here; classes whose objects belong to
  // another owner hand the object back to it and answer false.
  virtual bool OnFinalRelease();
  virtual ~OrvZObjContents();

  // Number of container references. Read without the lock, so only a snapshot.
  int32_t GetRefCount() const { return m_lRefCount.load(std::memory_order_relaxed); }

  std::atomic<int32_t> m_lRefCount{0};  // changed only under m_lock
  OrvZSemaphoreX m_lock;                // guards the reference count; held by accessors
  uint8_t m_bManaged = 0;               // set by the first container reference
  uint32_t m_ulObjSize = 0;             // bytes counted in the statistics, 0 when not counted
  int32_t m_lLifeMarker = MARK_CONSTRUCTED;

 private:
  friend class OrvZObjContainerBase;
  friend class OrvZObjAccessor;

  // Takes one container reference; the first one with a non-zero size is counted in the
  // statistics. Leaves one level of m_lock held for the caller.
  void TakeReference(uint32_t size);
  // Drops one container reference; on the final one the object is offered to OnFinalRelease and
  // deleted when it agrees. `accessorLevel`: the caller also holds one level of the object's lock,
  // which is given back with the object's own (before any deletion).
  static void DropReference(OrvZObjContents* contents, bool accessorLevel);
};
