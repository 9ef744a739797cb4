// A list that several threads change at once: an OrvZList with a second lock of its own, the list
// lock, which each member below holds for its whole operation. The list's cursor lock is still taken
// inside it (list lock first, cursor lock second).
//
// The list lock is a plain, non-recursive take, and no member calls another locked member of the
// same list while holding it. An element returned by GetAt is only safe to use while no other
// thread can remove it: callers that need more hold a lock of their own.
//
// The members hide those of OrvZList without being virtual: code that changes the list through an
// OrvZList pointer bypasses the lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>

class OrvZListMT : public OrvZList {
 public:
  OrvZListMT();
  // Destroys the list lock, then the OrvZList part (which deletes the remaining elements only when
  // the delete-on-destroy flag is set).
  ~OrvZListMT() override;

  int32_t GetCount() const;
  OrvZListElement* GetAt(int32_t index);
  OrvZListElement* GetHead() const;
  // 0, or ORVZ_LIST_INSERT_RANGE with the element left free and the caller's.
  int16_t InsertAt(OrvZListElement* element, int32_t index);
  // Unlinks the element at `index` and returns it (not deleted); null when there is none.
  OrvZListElement* RemoveAt(int32_t index);
  void AddHead(OrvZListElement* element);
  void AddTail(OrvZListElement* element);
  // Unlinks the first element and returns it (not deleted); null on an empty list.
  OrvZListElement* RemoveHead();
  // Unlinks `element` and returns it (not deleted); the cached position is dropped.
  OrvZListElement* Remove(OrvZListElement* element);
  // The same for an element that may no longer exist: the list is searched from its end by address,
  // and the element is only touched when it is found. Null when it is not in the list.
  OrvZListElement* RemoveMember(OrvZListElement* element);

  mutable OrvZSemaphoreX m_listLock;  // serialises every change; separate from the cursor lock
};
