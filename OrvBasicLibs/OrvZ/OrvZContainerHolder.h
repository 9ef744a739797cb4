// Owning list of byte containers (OrvZContainer or derived elements), the common form of the IPTC
// record and of the set of Photoshop image resources: both are short lists read and written in
// order, so a plain pointer array that grows by ten slots is all they need.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZContainer.h"

#include <cstdint>
#include <new>

class OrvZContainerHolder {
 public:
  OrvZContainerHolder() = default;
  OrvZContainerHolder(const OrvZContainerHolder&) = delete;
  OrvZContainerHolder& operator=(const OrvZContainerHolder&) = delete;
  virtual ~OrvZContainerHolder();

  // Appends and takes ownership; false (the element deleted) when the array cannot grow.
  bool AddElement(OrvZContainer* element);
  // The element at index, or null outside 0 .. count - 1.
  OrvZContainer* GetElement(int32_t index) const;
  int32_t GetCount() const { return m_lCount; }
  // Deletes every element and frees the array.
  void Clear();
  // Deletes the element at index and moves the later ones down; ignored outside the range.
  void RemoveAt(int32_t index);

  // Replaces the list with the elements read one after the other from `length` bytes; `parse` reads
  // one element from the bytes left and answers the bytes it used (0 or less ends the run). 0 when
  // every byte was used or at least one element was read, else -1.
  template <class Element>
  int32_t ParseElements(const uint8_t* bytes, int32_t length, int32_t (Element::*parse)(const uint8_t*, int32_t)) {
    Clear();
    if (bytes == nullptr || length <= 0) return 0;
    int32_t offset = 0;
    while (offset < length) {
      auto* element = new (std::nothrow) Element;
      if (element == nullptr) break;
      const int32_t used = (element->*parse)(bytes + offset, length - offset);
      if (used <= 0) {
        delete element;
        break;
      }
      if (!AddElement(element)) break;
      offset += used;
    }
    return offset >= length || GetCount() > 0 ? 0 : -1;
  }

  int32_t m_lCount = 0;
  OrvZContainer** m_ppElements = nullptr;
  int32_t m_lCapacity = 0;
};
