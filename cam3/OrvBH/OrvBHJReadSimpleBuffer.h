// A read buffer that owns one memory block holding all the data it will ever deliver (the storage
// decoder reads the rest of its storage into one). It has no source to refill from, so its fetches
// are bounds-checked: running out raises the end-of-data problem and leaves the position as it was.
#pragma once

#include "cam3/OrvBH/OrvBHJReadBuffer.h"

#include <cstdint>

class OrvBHJReadSimpleBuffer : public OrvBHJReadBuffer {
 public:
  // Takes over `block` (allocated with platform::HeapAllocate) of `length` bytes.
  OrvBHJReadSimpleBuffer(uint8_t* block, int32_t length);

  // The next byte; OrvBHJXPROBLEM 8197 when none is left.
  uint8_t GetByte() override;
  // The next two bytes, first high; OrvBHJXPROBLEM 8197 and nothing consumed when fewer remain.
  uint16_t GetWord() override;
};
