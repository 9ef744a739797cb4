// Scoped pair of locks of one kind (an object copied from another of its kind). Neither lock is
// ever waited for while the other is held, so two threads taking the same pair in opposite order
// cannot deadlock. The same lock given twice is taken once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

struct OrvZSemaphoreXLocker2 {
  OrvZSemaphoreXLocker2(OrvZSemaphoreX* first, OrvZSemaphoreX* second, int32_t line, const char* file);
  ~OrvZSemaphoreXLocker2();
  OrvZSemaphoreXLocker2(const OrvZSemaphoreXLocker2&) = delete;
  OrvZSemaphoreXLocker2& operator=(const OrvZSemaphoreXLocker2&) = delete;

  OrvZSemaphoreX* m_pFirst;
  OrvZSemaphoreX* m_pSecond;
};
