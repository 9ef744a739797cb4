// One entry of a cache manager (OrvZCacheMan<T>): the key, the entry's own reference to the shared
// object, and the time of its last use. The entry stands in the manager's recency list.
//
// The key is always a plain OrvZCacheManKey holding the two hash values of whatever key class the
// caller used. Deleting an entry only drops its reference: an object that someone else still holds
// lives on.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>

template <class T>
class OrvZCacheManElement : public OrvZListElement {
 public:
  // lastUse while the entry is being built and once its destruction has begun.
  static constexpr uint64_t NOT_IN_USE = 0xFFFFFFFFFFFFFFFFull;

  // An entry outside any list, with the key's two hash values and a reference to the container's
  // object.
  OrvZCacheManElement(const OrvZCacheManKey& key, const OrvZObjContainer<T>& contents) : m_contents(contents) {
    m_key.m_key1.m_ulKey = key.m_key1.m_ulKey;
    m_key.m_key2.m_ulKey = key.m_key2.m_ulKey;
  }
  ~OrvZCacheManElement() override { m_lastUse = NOT_IN_USE; }
  OrvZCacheManElement(const OrvZCacheManElement&) = delete;
  OrvZCacheManElement& operator=(const OrvZCacheManElement&) = delete;

  // Entries come from the library heap, so a shortage is a null result.
  static void* operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }
  static void operator delete(void* block) noexcept { platform::HeapFree(block); }

  OrvZCacheManKey m_key;
  OrvZObjContainer<T> m_contents;
  uint64_t m_lastUse = NOT_IN_USE;  // OrvZBase::GetTickCount of the insertion or the last lookup
};
