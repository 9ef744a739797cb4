// A list of strings, each held as its own copy: the result list of regular-expression searches and
// the list that comma-separated settings values are split into.
//
// Elements are made by the virtual NewElement, so a derived list can carry more per string. Like
// OrvZList, only index lookups take the cursor lock; a list changed from several threads is guarded
// by its owner.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringListElement.h"

#include <cstdint>

class OrvZStringList : public OrvZList {
 public:
  OrvZStringList();
  // Deletes every element, the last first.
  ~OrvZStringList() override;

  // A new free element holding a copy of `text` (text and code page); null when memory is short.
  virtual OrvZStringListElement* NewElement(const OrvZString& text);

  // Appends a copy of `text` (null: empty), taken in the library default code page; false when no
  // element could be made.
  bool Add(const char* text);

  // The string at `index`. The index must be below the count: any other index is a failed check
  // and answers an empty scratch string of the calling thread, so a caller's mistake cannot reach
  // outside the list.
  OrvZString& GetAt(int32_t index);

  // Deletes the element at `index`; false when there is none.
  bool RemoveAt(int32_t index);

  // Deletes every element, from the tail; the cached position is dropped as soon as it lies beyond
  // the shortened list.
  void RemoveAll();

  // Appends the comma-separated items of `text` in order, each without its leading spaces (0x20;
  // tabs stay). Every comma separates; there is no quoting. Stored settings are split exactly this
  // way, including the odd cases: an item that would begin at a comma ("a,,b", ",a") ends the
  // splitting, and the rest of the text from that comma on becomes the last item; an empty text or
  // a comma at the end gives an empty item. The list is not emptied first.
  void AddCommaSeparated(const OrvZString& text);
};
