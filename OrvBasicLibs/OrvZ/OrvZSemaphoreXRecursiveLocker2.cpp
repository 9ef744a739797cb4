#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker2.h"

OrvZSemaphoreXRecursiveLocker2::OrvZSemaphoreXRecursiveLocker2(OrvZSemaphoreX* first, OrvZSemaphoreX* second,
                                                               int32_t line, const char* file)
    : m_pFirst(first), m_pSecond(second) {
  if (m_pFirst == m_pSecond) m_pSecond = nullptr;
  if (m_pFirst == nullptr || m_pSecond == nullptr) {
    OrvZSemaphoreX* only = m_pFirst != nullptr ? m_pFirst : m_pSecond;
    if (only != nullptr) only->LockRecursive(line, file);
    return;
  }
  for (;;) {
    m_pFirst->LockRecursive(line, file);
    if (m_pSecond->TryLockRecursive(line, file)) return;
    m_pFirst->UnlockRecursive();
    m_pSecond->LockRecursive(line, file);
    if (m_pFirst->TryLockRecursive(line, file)) return;
    m_pSecond->UnlockRecursive();
  }
}

OrvZSemaphoreXRecursiveLocker2::~OrvZSemaphoreXRecursiveLocker2() {
  if (m_pFirst != nullptr) m_pFirst->UnlockRecursive();
  m_pFirst = nullptr;
  if (m_pSecond != nullptr) m_pSecond->UnlockRecursive();
  m_pSecond = nullptr;
}
