#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker2.h"

OrvZSemaphoreXLocker2::OrvZSemaphoreXLocker2(OrvZSemaphoreX* first, OrvZSemaphoreX* second, int32_t line,
                                             const char* file)
    : m_pFirst(first), m_pSecond(second) {
  if (m_pFirst == m_pSecond) m_pSecond = nullptr;
  if (m_pFirst == nullptr || m_pSecond == nullptr) {
    OrvZSemaphoreX* only = m_pFirst != nullptr ? m_pFirst : m_pSecond;
    if (only != nullptr) only->Lock(-1, line, file);
    return;
  }
  for (;;) {
    m_pFirst->Lock(-1, line, file);
    if (m_pSecond->TryLock(line, file)) return;
    m_pFirst->Unlock();
    m_pSecond->Lock(-1, line, file);
    if (m_pFirst->TryLock(line, file)) return;
    m_pSecond->Unlock();
  }
}

OrvZSemaphoreXLocker2::~OrvZSemaphoreXLocker2() {
  if (m_pFirst != nullptr) m_pFirst->Unlock();
  m_pFirst = nullptr;
  if (m_pSecond != nullptr) m_pSecond->Unlock();
  m_pSecond = nullptr;
}
