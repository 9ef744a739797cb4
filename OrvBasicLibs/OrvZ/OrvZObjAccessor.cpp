#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"

#include "OrvBasicLibs/OrvZ/OrvZObjContainerBase.h"

#include <utility>

OrvZObjAccessor::OrvZObjAccessor(OrvZObjContainerBase* container, bool tryMode) {
  Attach(container, tryMode, true, true);
}

OrvZObjAccessor::OrvZObjAccessor(OrvZObjContainerBase* container, bool tryMode, bool lockContainer, bool lockContents) {
  Attach(container, tryMode, lockContainer, lockContents);
}

OrvZObjAccessor::OrvZObjAccessor(OrvZObjAccessor&& other) noexcept
    : m_pContainer(std::exchange(other.m_pContainer, nullptr)),
      m_pContents(std::exchange(other.m_pContents, nullptr)),
      m_bContainerLocked(std::exchange(other.m_bContainerLocked, uint8_t{0})),
      m_bContentsLocked(std::exchange(other.m_bContentsLocked, uint8_t{0})) {}

OrvZObjAccessor& OrvZObjAccessor::operator=(OrvZObjAccessor&& other) noexcept {
  if (this != &other) {
    Reset();
    m_pContainer = std::exchange(other.m_pContainer, nullptr);
    m_pContents = std::exchange(other.m_pContents, nullptr);
    m_bContainerLocked = std::exchange(other.m_bContainerLocked, uint8_t{0});
    m_bContentsLocked = std::exchange(other.m_bContentsLocked, uint8_t{0});
  }
  return *this;
}

int16_t OrvZObjAccessor::Attach(OrvZObjContainerBase* container, bool tryMode, bool lockContainer, bool lockContents) {
  if (container == m_pContainer) return 0;
  OrvZObjContents* contents = nullptr;
  if (container == nullptr) {
    lockContainer = false;
    lockContents = false;
  } else if (!tryMode) {
    if (lockContainer) container->m_lock.LockRecursive(0, nullptr);
    contents = container->m_pContents.load(std::memory_order_relaxed);
    if (contents != nullptr && lockContents) contents->m_lock.LockRecursive(0, nullptr);
  } else {
    if (lockContainer && !container->m_lock.TryLockRecursive(0, nullptr)) return -1;
    contents = container->m_pContents.load(std::memory_order_relaxed);
    const bool ok = contents != nullptr && (!lockContents || contents->m_lock.TryLockRecursive(0, nullptr));
    if (!ok) {
      m_pContents = nullptr;
      if (lockContainer) container->m_lock.UnlockRecursive();
      return -1;
    }
  }
  ReleaseHeld();
  m_pContainer = container;
  m_pContents = contents;
  m_bContainerLocked = lockContainer ? 1 : 0;
  m_bContentsLocked = lockContents ? 1 : 0;
  return 0;
}

void OrvZObjAccessor::ReleaseHeld() {
  if (m_pContainer == nullptr) return;
  if (m_bContentsLocked != 0) {
    OrvZObjContents* current = m_pContainer->m_pContents.load(std::memory_order_relaxed);
    if (current != nullptr) current->m_lock.UnlockRecursive();
  }
  if (m_bContainerLocked != 0) m_pContainer->m_lock.UnlockRecursive();
}

int16_t OrvZObjAccessor::ReplaceContents(OrvZObjContents* contents, uint32_t size) {
  if (m_pContainer == nullptr) return contents != nullptr ? -1 : 0;
  const bool holdsContents = m_bContentsLocked != 0;
  if (contents != nullptr) {
    contents->TakeReference(size);
    // The level taken with the reference becomes this accessor's contents level; an accessor that
    // holds no contents level must not keep one it would never give back.
    if (!holdsContents) contents->m_lock.UnlockRecursive();
  }
  OrvZObjContents* old = m_pContainer->m_pContents.exchange(contents, std::memory_order_relaxed);
  if (old != nullptr) OrvZObjContents::DropReference(old, holdsContents);
  m_pContents = m_pContainer->m_pContents.load(std::memory_order_relaxed);
  return 0;
}
