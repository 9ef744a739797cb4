#include "OrvBasicLibs/OrvY/win/OrvYMemAllocReal.h"

OrvYMemAllocReal::OrvYMemAllocReal() {
  m_dRatio = 0.0;
  m_ullReservedSize = 0;
  m_ullByteCap = 0;
}

OrvYMemAllocReal::~OrvYMemAllocReal() = default;

void* OrvYMemAllocReal::ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize) {
  if (newSize == oldSize) return address;
  return OrvYMemAlloc::ReallocRaw(address, newSize, oldSize);
}
