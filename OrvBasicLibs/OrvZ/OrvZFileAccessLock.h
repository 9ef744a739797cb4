// Controls the access of several users to one shared file, and is at the same time the progress
// object of the work on that file: a long operation handed this lock as its progress stops as soon
// as the stop flag is set (IsCancel answers it). The application's file-data lock derives from it;
// it sets the stop flag, names the lock and fills the list of access elements. What the second lock
// guards is decided there too.
//
// The stop flag is read under the state lock, so a thread that sets it under the same lock is seen
// by the next cancel query of every worker. The state lock is taken recursively, so a thread that
// holds it may ask as well. The same lock guards the list of elements (AddElm, RemoveElm); SuspendAll
// calls the users only after letting it go, so a user that removes its element meanwhile never
// waits for a lock the caller holds.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZFileAccessLock : public OrvZObjContents, public OrvZProgress {
 public:
  OrvZFileAccessLock();
  // The elements go first (dropping their references), then the name and the locks.
  ~OrvZFileAccessLock() override;
  OrvZFileAccessLock(const OrvZFileAccessLock&) = delete;
  OrvZFileAccessLock& operator=(const OrvZFileAccessLock&) = delete;

  // The stop flag, read under the state lock.
  bool IsCancel() override;

  // Appends a copy of the holder while the stop flag is clear (true); refuses while it is set.
  bool AddElm(const OrvZObjContainer<OrvZFileAccessElm>& element);
  // Removes the list element holding the same entry (when there is one), then detaches the entry.
  void RemoveElm(const OrvZObjContainer<OrvZFileAccessElm>& element);
  // Asks every registered user to give the file up; true when all did.
  bool SuspendAll();

  OrvZSemaphoreX m_stateLock;  // guards m_bStop
  OrvZSemaphoreX m_secondLock;
  uint8_t m_bStop = 0;
  OrvZString m_name;
  OrvZListTemplate<OrvZObjContainer<OrvZFileAccessElm>> m_elements;
};
