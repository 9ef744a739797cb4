// One user's access to a shared file, as the file storage records it. The file-access lock of a
// file holds its users' elements through shared handles, so an element lives as long as either the
// storage or the lock refers to it.
//
// An element names its user (for diagnostics), the thread that made it, and the user's access object
// when the user can be asked to give the file up. The user detaches its element when it lets the
// file go, so the lock never calls back into a user that is gone; the entry's own lock makes a
// detach wait for a call in progress. That lock is taken recursively: a user asked to give the file
// up detaches its own element on the same thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/WinTypes.h"

class OrvZFileAccessObj;

class OrvZFileAccessElm : public OrvZObjContents {
 public:
  OrvZFileAccessElm();
  // `threadId` 0 means the current thread; `accessObj` may be null (a user that cannot be asked).
  OrvZFileAccessElm(const OrvZString& text, DWORD threadId, OrvZFileAccessObj* accessObj);
  ~OrvZFileAccessElm() override;
  OrvZFileAccessElm(const OrvZFileAccessElm&) = delete;
  OrvZFileAccessElm& operator=(const OrvZFileAccessElm&) = delete;

  // Forgets the access object.
  void Detach();
  // Asks the user to give the file up: its answer, or true when nothing is attached.
  bool SuspendOwner();

  OrvZString m_text;
  OrvZSemaphoreX m_lock;
  DWORD m_ulThreadId = 0;
  OrvZFileAccessObj* m_pAccessObj = nullptr;
};
