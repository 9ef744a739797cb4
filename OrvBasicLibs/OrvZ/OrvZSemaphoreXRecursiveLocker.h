// Scoped recursive lock: one more level for the thread that holds the lock already.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

struct OrvZSemaphoreXRecursiveLocker {
  OrvZSemaphoreXRecursiveLocker(OrvZSemaphoreX* lock, int32_t line, const char* file)
      : m_pLock(lock), m_bLocked(lock != nullptr ? 1 : 0) {
    if (m_pLock != nullptr) m_pLock->LockRecursive(line, file);
  }
  ~OrvZSemaphoreXRecursiveLocker() {
    if (m_pLock != nullptr && m_bLocked != 0) m_pLock->UnlockRecursive();
    m_pLock = nullptr;
  }
  OrvZSemaphoreXRecursiveLocker(const OrvZSemaphoreXRecursiveLocker&) = delete;
  OrvZSemaphoreXRecursiveLocker& operator=(const OrvZSemaphoreXRecursiveLocker&) = delete;

  OrvZSemaphoreX* m_pLock;
  uint8_t m_bLocked;
};
