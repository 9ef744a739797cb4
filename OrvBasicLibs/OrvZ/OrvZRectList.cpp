#include "OrvBasicLibs/OrvZ/OrvZRectList.h"

#include <new>

OrvZRectList::OrvZRectList() = default;

OrvZRectList::~OrvZRectList() { RemoveAll(); }

OrvZRectList& OrvZRectList::s_Pool() {
  static OrvZRectList* const pool = new OrvZRectList;
  return *pool;
}

void OrvZRectList::RemoveAll() {
  OrvZRectList& pool = s_Pool();
  const int32_t count = GetCount();
  for (int32_t k = 0; k < count; ++k) {
    OrvZListElement* element = RemoveHead();
    if (element == nullptr) continue;  // another thread emptied the list meanwhile
    if (this != &pool && pool.GetCount() < POOL_LIMIT) {
      pool.AddHead(element);  // keeps its old rectangle
    } else {
      delete element;
    }
  }
}

OrvZRectListElement* OrvZRectList::NewElement(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OrvZRectListElement* element = static_cast<OrvZRectListElement*>(s_Pool().RemoveHead());
  if (element == nullptr) element = new (std::nothrow) OrvZRectListElement;
  if (element != nullptr) {
    element->left = left;
    element->top = top;
    element->right = right;
    element->bottom = bottom;
  }
  return element;
}
