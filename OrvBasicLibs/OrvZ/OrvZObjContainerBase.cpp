#include "OrvBasicLibs/OrvZ/OrvZObjContainerBase.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker2.h"
#include "platform/Clock.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZObjContainer";
}

OrvZObjContainerBase::OrvZObjContainerBase() = default;

OrvZObjContainerBase::OrvZObjContainerBase(const OrvZObjContainerBase& other) { Assign(other); }

OrvZObjContainerBase::~OrvZObjContainerBase() { SetContents(nullptr, 0); }

void OrvZObjContainerBase::SetContents(OrvZObjContents* contents, uint32_t size) {
  m_lock.LockRecursive(702, kSourceFile);
  if (contents != nullptr) {
    contents->TakeReference(size);
    contents->m_lock.UnlockRecursive();
  }
  OrvZObjContents* old = m_pContents.exchange(contents, std::memory_order_relaxed);
  if (old != nullptr) OrvZObjContents::DropReference(old, false);
  m_lock.UnlockRecursive();
}

void OrvZObjContainerBase::Assign(const OrvZObjContainerBase& other) {
  // Both locks, so that a = b and b = a on two threads cannot deadlock; a = a takes one.
  OrvZSemaphoreXRecursiveLocker2 locker(&m_lock, &other.m_lock, 708, kSourceFile);
  OrvZObjContents* contents = other.m_pContents.load(std::memory_order_relaxed);
  if (contents != nullptr) {
    contents->TakeReference(0);
    contents->m_lock.UnlockRecursive();
  }
  OrvZObjContents* old = m_pContents.exchange(contents, std::memory_order_relaxed);
  if (old != nullptr) OrvZObjContents::DropReference(old, false);
}

OrvZObjAccessor OrvZObjContainerBase::AccessPair(OrvZObjContainerBase& second, OrvZObjAccessor& secondAccessor,
                                                 bool tryOnce) {
  secondAccessor.Reset();
  for (;;) {
    OrvZObjAccessor first(this, true, true, true);
    if (first.GetContents() != nullptr) {
      const bool lockContainer = &second != this;
      const bool lockContents = second.m_pContents.load(std::memory_order_relaxed) != first.GetContents();
      secondAccessor.Attach(&second, true, lockContainer, lockContents);
      if (secondAccessor.GetContents() != nullptr) return first;
    }
    first.Reset();
    if (tryOnce) return OrvZObjAccessor();
    // Only busy locks are worth waiting for: an empty container would be retried for ever.
    if (m_pContents.load(std::memory_order_relaxed) == nullptr ||
        second.m_pContents.load(std::memory_order_relaxed) == nullptr) {
      return OrvZObjAccessor();
    }
    Sleep(1);
  }
}
