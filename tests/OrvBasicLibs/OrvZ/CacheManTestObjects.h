// What the cache-manager tests share: keys made from one number, and containers that hold a fresh
// computed object of a given value.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"

#include <cstdint>

namespace orvz_test {

inline OrvZCacheManKey Key(uint32_t n) {
  OrvZCacheManKey key;
  key.Add(n);
  return key;
}

// A container holding a new object of type T (which has an int32_t m_lValue) with `value`.
template <class T>
OrvZObjContainer<T> Holding(int32_t value) {
  OrvZObjContainer<T> container;
  T* object = new T;
  object->m_lValue = value;
  container.SetContents(object, sizeof(T));
  return container;
}

template <class T>
T* ObjectOf(const OrvZObjContainer<T>& container) {
  return static_cast<T*>(container.m_pContents.load());
}

}  // namespace orvz_test
