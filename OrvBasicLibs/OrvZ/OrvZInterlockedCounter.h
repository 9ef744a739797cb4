// Running memory figures under a lock of their own: bytes and blocks now counted, their peaks, and
// two running totals. All six change together within one locked section.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>

class OrvZInterlockedCounter {
 public:
  struct Figures {
    int64_t currentSize;
    int64_t peakSize;
    int64_t currentCount;
    int64_t peakCount;
    int64_t countTotal;  // sum of the current count after every add
    int64_t addCount;
  };

  // One more block of `size` bytes.
  OrvZInterlockedCounter& Add(int64_t size);
  // One block of `size` bytes less. Peaks and totals stay; nothing is clamped.
  OrvZInterlockedCounter& Sub(int64_t size);
  // A consistent copy of the six figures.
  Figures Get();

 private:
  OrvZSemaphoreX m_lock;
  Figures m_figures{0, 0, 0, 0, 0, 0};
};

// Bytes of the heap blocks of the library's growable buffers (inline storage is never counted).
OrvZInterlockedCounter& OrvZBufferMemCounter();
// Declared sizes of the shared objects held by containers.
OrvZInterlockedCounter& OrvZObjContentsMemCounter();
