// The allocator the image manager embeds: the reserving allocator with ratio, reserved size and
// cap cleared, and a reallocation to the same size answered at once.
#pragma once

#include "OrvBasicLibs/OrvY/win/OrvYMemAlloc.h"

class OrvYMemAllocReal : public OrvYMemAlloc {
 public:
  OrvYMemAllocReal();
  ~OrvYMemAllocReal() override;
  void* ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize) override;
};
