#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"

OrvZObjContents::OrvZObjContents() = default;

OrvZObjContents::OrvZObjContents(const OrvZObjContents& /*other*/) : m_lLifeMarker(MARK_COPIED) {}

OrvZObjContents& OrvZObjContents::operator=(const OrvZObjContents& /*other*/) { return *this; }

bool OrvZObjContents::OnFinalRelease() { return true; }

OrvZObjContents::~OrvZObjContents() {
  if (m_lLifeMarker == MARK_CONSTRUCTED || m_lLifeMarker == MARK_COPIED) m_lLifeMarker = MARK_DESTROYED;
  m_bManaged = 0;
  m_lRefCount.store(0, std::memory_order_relaxed);
}

void OrvZObjContents::TakeReference(uint32_t size) {
  m_lock.LockRecursive(0, nullptr);
  const int32_t count = m_lRefCount.load(std::memory_order_relaxed);
  if (count <= 0) {
    // The size of the first reference decides whether the object is counted; an object that
    // survived an earlier final release may come back without one.
    m_ulObjSize = size;
    if (size != 0) OrvZObjContentsMemCounter().Add(size);
  }
  m_lRefCount.store(count + 1, std::memory_order_relaxed);
  m_bManaged = 1;
}

void OrvZObjContents::DropReference(OrvZObjContents* contents, bool accessorLevel) {
  contents->m_lock.LockRecursive(0, nullptr);
  const int32_t count = contents->m_lRefCount.load(std::memory_order_relaxed);
  bool final = false;
  if (count > 0) {
    contents->m_lRefCount.store(count - 1, std::memory_order_relaxed);
    final = count == 1 && contents->m_bManaged != 0;
  }
  const uint32_t size = contents->m_ulObjSize;
  contents->m_lock.UnlockRecursive();
  if (accessorLevel) contents->m_lock.UnlockRecursive();
  if (!final) return;
  // The object's lock is given back before it is offered, so a deleted object leaves no lock held.
  if (contents->OnFinalRelease()) {
    contents->m_lLifeMarker = MARK_DELETING;
    delete contents;
  }
  // An object that never came with a size was never counted and must not be taken off.
  if (size != 0) OrvZObjContentsMemCounter().Sub(size);
}
