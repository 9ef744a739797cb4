#include "OrvBasicLibs/OrvZ/OrvZTccbConvertBase.h"

#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "platform/Memory.h"

void* OrvZTccbConvertBase::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZTccbConvertBase::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZTccb* OrvZTccbConvertBase::CreateDestination(OrvZTccb* source) {
  if (source == nullptr) return nullptr;
  return source->DupWithManager(-1, __LINE__, __FILE__);
}

int16_t OrvZTccbConvertBase::Convert(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT& rect, _ORVZRECT* out) {
  const int16_t status = OrvZTccb::CopyRect(source, rect, destination, {rect.left, rect.top}, nullptr);
  if (out != nullptr) *out = status == 0 ? rect : _ORVZRECT{0, 0, 0, 0};
  return status;
}

OrvZTccbConvertBase* OrvZTccbConvertBase::Clone() const { return new OrvZTccbConvertBase; }
