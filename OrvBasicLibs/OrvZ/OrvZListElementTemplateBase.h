// Base of the elements of the typed lists: a list node made for one value. It only sets up the node
// (linked to itself, in no list); the derived element decides where the value lives.
//
// Elements come from the library heap (platform::HeapAllocate) through a non-throwing allocation
// function, so `new` answers null when memory is short instead of throwing, and the typed lists
// treat that as an element they could not make. The heap aligns for scalar types only, so the
// element classes refuse over-aligned values at compile time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "platform/Memory.h"

#include <cstddef>

template <class T>
class OrvZListElementTemplateBase : public OrvZListElement {
 public:
  explicit OrvZListElementTemplateBase(const T& /*value*/) {}

  static void* operator new(std::size_t bytes) noexcept { return platform::HeapAllocate(bytes); }
  static void operator delete(void* block) noexcept { platform::HeapFree(block); }
};
