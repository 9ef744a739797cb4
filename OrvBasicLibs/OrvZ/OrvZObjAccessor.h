// Scoped view through which a thread works on the contents of a container. While attached it holds
// one recursion level of the container's lock and one of the contents' lock, so the contents can
// neither be exchanged by another thread nor worked on by another accessor. It can be attached
// without waiting (try mode), exchange the contents in place, and comes in a pair form
// (OrvZObjContainerBase::AccessPair) for working on two objects at once without deadlock.
//
// Accessors live on the stack of the working thread. They are moved, never copied: the locks they
// hold belong to exactly one of them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZObjContainerBase;

class OrvZObjAccessor {
 public:
  OrvZObjAccessor() = default;
  // Attaches with both locks (blocking, or one try each in try mode).
  OrvZObjAccessor(OrvZObjContainerBase* container, bool tryMode);
  OrvZObjAccessor(OrvZObjContainerBase* container, bool tryMode, bool lockContainer, bool lockContents);
  OrvZObjAccessor(OrvZObjAccessor&& other) noexcept;
  OrvZObjAccessor& operator=(OrvZObjAccessor&& other) noexcept;
  OrvZObjAccessor(const OrvZObjAccessor&) = delete;
  OrvZObjAccessor& operator=(const OrvZObjAccessor&) = delete;
  ~OrvZObjAccessor() { Reset(); }

  // Attaches to `container` (null: detaches), taking the new locks before giving back the old ones,
  // so re-attaching within one container never lets it go. Attaching to the container already
  // attached changes nothing. In try mode each lock gets one try: -1 when the container is empty or
  // a lock is held by another thread; the locks held before stay held. 0 otherwise.
  int16_t Attach(OrvZObjContainerBase* container, bool tryMode, bool lockContainer = true, bool lockContents = true);
  // Gives back the locks and clears the accessor.
  void Reset() { Attach(nullptr, false, true, true); }

  // Puts `contents` (or nothing) into the attached container in place of the old contents, whose
  // reference is dropped (deleting it when it was the last). The accessor then holds the new
  // contents' lock instead of the old one. -1 when there is no container and contents are given.
  int16_t ReplaceContents(OrvZObjContents* contents, uint32_t size);

  OrvZObjContents* GetContents() const { return m_pContents; }
  template <class T>
  T* Get() const {
    return static_cast<T*>(m_pContents);
  }
  // Reference count of the contents (0 without contents), read without the lock.
  int32_t GetRefCount() const { return m_pContents != nullptr ? m_pContents->GetRefCount() : 0; }

  OrvZObjContainerBase* m_pContainer = nullptr;
  OrvZObjContents* m_pContents = nullptr;
  uint8_t m_bContainerLocked = 0;  // holds one level of the container's lock
  uint8_t m_bContentsLocked = 0;   // holds one level of the (current) contents' lock

 private:
  // Gives back the levels this accessor holds: the contents' lock, then the container's.
  void ReleaseHeld();
};
