// Owning list of byte containers (OrvZContainer or derived elements), the common form of the IPTC
// record and of the set of Photoshop image resources: both are short lists read and written in
// order, so a plain pointer array that grows by ten slots is all they need.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZContainer.h"

#include <cstdint>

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

  int32_t m_lCount = 0;
  OrvZContainer** m_ppElements = nullptr;
  int32_t m_lCapacity = 0;
};
