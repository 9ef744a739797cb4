// Scoped plain lock: takes the lock for the life of the locker, recording the caller's line and file.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

struct OrvZSemaphoreXLocker {
  // Takes nothing when `lock` is null or `doLock` is false.
  OrvZSemaphoreXLocker(OrvZSemaphoreX* lock, int32_t line, const char* file, bool doLock = true)
      : m_pLock(lock), m_bLocked(doLock ? 1 : 0) {
    if (m_pLock != nullptr && m_bLocked != 0) m_pLock->Lock(-1, line, file);
  }
  ~OrvZSemaphoreXLocker() {
    if (m_pLock != nullptr && m_bLocked != 0) m_pLock->Unlock();
    m_pLock = nullptr;
  }
  OrvZSemaphoreXLocker(const OrvZSemaphoreXLocker&) = delete;
  OrvZSemaphoreXLocker& operator=(const OrvZSemaphoreXLocker&) = delete;

  OrvZSemaphoreX* m_pLock;
  uint8_t m_bLocked;
};
