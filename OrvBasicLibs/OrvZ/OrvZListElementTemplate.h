// Element of OrvZListTemplate: the node holds its own copy of the value, directly after its links.
// One allocation per element. When the value is itself a list element, the copy is a fresh node in
// no list (only the value's own fields are copied).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElementTemplateBase.h"

#include <cstddef>

template <class T>
class OrvZListElementTemplate : public OrvZListElementTemplateBase<T> {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the library heap aligns for scalar types only");

 public:
  explicit OrvZListElementTemplate(const T& value) : OrvZListElementTemplateBase<T>(value), m_value(value) {}

  // The address of the value; never null.
  T* GetData() { return &m_value; }

  T m_value;
};
