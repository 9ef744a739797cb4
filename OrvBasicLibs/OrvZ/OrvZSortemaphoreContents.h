// A lock that is also a shared object: the one-shot wake-up signal of a merge-sort piece. The thread
// that waits for a piece takes the lock once and then again, which blocks until another thread
// releases it; the releasing thread holds its own reference while it does, so the signal outlives
// the piece even when the woken thread lets the piece go at once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstddef>

class OrvZSortemaphoreContents : public OrvZObjContents, public OrvZSemaphoreX {
 public:
  OrvZSortemaphoreContents();
  ~OrvZSortemaphoreContents() override;

  // From the library heap; null when memory is short.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;
};
