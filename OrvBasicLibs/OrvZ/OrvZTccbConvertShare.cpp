#include "OrvBasicLibs/OrvZ/OrvZTccbConvertShare.h"

#include "OrvBasicLibs/OrvZ/OrvZTccbConvertBase.h"
#include "platform/Memory.h"

void* OrvZTccbConvertShare::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZTccbConvertShare::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZTccbConvertShare::~OrvZTccbConvertShare() { delete m_pConverter; }

OrvZTccbConvertShare* OrvZTccbConvertShare::Create(const OrvZTccbConvertBase* converter) {
  if (converter == nullptr) return nullptr;
  OrvZTccbConvertBase* clone = converter->Clone();
  if (clone == nullptr) return nullptr;
  OrvZTccbConvertShare* share = new OrvZTccbConvertShare;
  if (share == nullptr) {
    delete clone;
    return nullptr;
  }
  share->m_pConverter = clone;
  return share;
}

int16_t OrvZTccbConvertShare::Release() {
  if (m_lRefCount <= 0) return -1;
  if (--m_lRefCount == 0) delete this;
  return 0;
}
