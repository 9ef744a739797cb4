// Recursive form of the scoped pair of locks: a lock the thread holds already gets one more level.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

struct OrvZSemaphoreXRecursiveLocker2 {
  OrvZSemaphoreXRecursiveLocker2(OrvZSemaphoreX* first, OrvZSemaphoreX* second, int32_t line, const char* file);
  ~OrvZSemaphoreXRecursiveLocker2();
  OrvZSemaphoreXRecursiveLocker2(const OrvZSemaphoreXRecursiveLocker2&) = delete;
  OrvZSemaphoreXRecursiveLocker2& operator=(const OrvZSemaphoreXRecursiveLocker2&) = delete;

  OrvZSemaphoreX* m_pFirst;
  OrvZSemaphoreX* m_pSecond;
};
