// Base of the waitable synchronisation objects, with the calling conventions of the Windows class
// library: Lock waits with a time-out in milliseconds, Unlock signals.
#pragma once

#include "platform/WinTypes.h"

class CSyncObject {
 public:
  CSyncObject() = default;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;
  virtual ~CSyncObject() = default;

  // Waits until the object is signalled or `timeout` ms have passed (INFINITE: no time-out).
  // TRUE when the object was acquired, FALSE on time-out.
  virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
};
