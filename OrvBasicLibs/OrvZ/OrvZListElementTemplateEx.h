// Element of OrvZListTemplateEx: the node holds a pointer to its own, separately allocated copy of
// the value (for values that are large or are managed as objects of their own). The copy comes from
// the library heap; when memory is short the pointer stays null, and a null value is handed out and
// compared as null. Deleting the element destroys and frees the copy, then the node.
//
// Not copyable: the element owns its copy through a bare pointer.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElementTemplateBase.h"
#include "platform/Memory.h"

#include <cstddef>
#include <new>

template <class T>
class OrvZListElementTemplateEx : public OrvZListElementTemplateBase<T> {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the library heap aligns for scalar types only");

 public:
  explicit OrvZListElementTemplateEx(const T& value)
      : OrvZListElementTemplateBase<T>(value), m_pValue(NewValue(value)) {}
  ~OrvZListElementTemplateEx() override {
    if (m_pValue != nullptr) {
      m_pValue->~T();
      platform::HeapFree(m_pValue);
      m_pValue = nullptr;
    }
  }
  OrvZListElementTemplateEx(const OrvZListElementTemplateEx&) = delete;
  OrvZListElementTemplateEx& operator=(const OrvZListElementTemplateEx&) = delete;

  // The element's copy of the value, or null when it could not be allocated.
  T* GetData() { return m_pValue; }

 private:
  static T* NewValue(const T& value) {
    void* block = platform::HeapAllocate(sizeof(T));
    if (block == nullptr) return nullptr;
    try {
      return ::new (block) T(value);
    } catch (...) {
      platform::HeapFree(block);
      throw;
    }
  }

  T* m_pValue;
};
