// The owner's handle of a shared object (the untyped part of OrvZObjContainer<T>): its own lock and
// one counted reference to a contents object. Setting, copying and destroying containers move
// references; the object goes when the last container lets go and the object agrees.
//
// Lock order: a container's lock before its contents' lock. Two containers are only ever locked
// together without waiting for one while holding the other (the assignment's pair locker and
// AccessPair), so opposite-order use on two threads cannot deadlock.
//
// No virtual operations: application handles derive from the container, and arrays of containers
// are built and destroyed element by element.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvZObjContainerBase {
 public:
  // An accessor holding this container's lock and its contents' lock; in try mode it stays empty
  // when the container is empty or a lock is held by another thread.
  OrvZObjAccessor Access(bool tryMode) { return OrvZObjAccessor(this, tryMode); }

  // Accessors on this container and on `second` together, or two empty accessors. Neither lock is
  // waited for while another is held; while both containers hold contents whose locks are busy the
  // attempt is repeated after a 1 ms sleep, unless `tryOnce` is set. A container without contents
  // can never be paired, so that fails at once. `secondAccessor` is reset first.
  OrvZObjAccessor AccessPair(OrvZObjContainerBase& second, OrvZObjAccessor& secondAccessor, bool tryOnce);

  mutable OrvZSemaphoreX m_lock;                       // guards m_pContents
  std::atomic<OrvZObjContents*> m_pContents{nullptr};  // changed only under m_lock

 protected:
  OrvZObjContainerBase();
  OrvZObjContainerBase(const OrvZObjContainerBase& other);
  ~OrvZObjContainerBase();
  OrvZObjContainerBase& operator=(const OrvZObjContainerBase& other) {
    Assign(other);
    return *this;
  }

  // Holds `contents` (or nothing) in place of the old contents. `size` is the byte size counted in
  // the statistics when this is the object's first reference (0: not counted); callers pass the size
  // of the object's class. Setting the object already held leaves its count unchanged.
  void SetContents(OrvZObjContents* contents, uint32_t size);
  // Shares the other container's contents (or becomes empty). The object's statistics entry stays.
  void Assign(const OrvZObjContainerBase& other);
};
