// The list node of a pointer array: an intrusive-list element that holds one pointer (null is a
// value like any other). Deleting a node never touches the object it points to; the arrays decide
// who owns that.
//
// Nodes come from the platform heap, so that tests can make their allocation fail.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "platform/Memory.h"

#include <cstddef>
#include <new>

template <class T>
class OrvZArrayElement : public OrvZListElement {
 public:
  explicit OrvZArrayElement(T* pointer = nullptr) : m_pData(pointer) {}

  static void* operator new(size_t bytes) {
    void* block = platform::HeapAllocate(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  static void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return platform::HeapAllocate(bytes); }
  static void operator delete(void* block) noexcept { platform::HeapFree(block); }
  static void operator delete(void* block, const std::nothrow_t&) noexcept { platform::HeapFree(block); }

  T* m_pData;
};
