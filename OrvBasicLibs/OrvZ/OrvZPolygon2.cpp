#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"

#include <new>

OrvZPolygon2::~OrvZPolygon2() { RemoveAll(); }

int16_t OrvZPolygon2::AddPoint(const _ORVZVECTOR2& point) {
  OrvZPolygon2Element* element = new (std::nothrow) OrvZPolygon2Element(point);
  if (element == nullptr) return -1;
  AddTail(element);
  return 0;
}

const _ORVZVECTOR2* OrvZPolygon2::GetPoint(int32_t index) {
  OrvZListElement* element = GetAt(index);
  return element != nullptr ? &static_cast<OrvZPolygon2Element*>(element)->m_Point : nullptr;
}
