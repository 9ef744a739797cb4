// Common part of the pointer arrays: an indexed container laid over an intrusive list that the
// array owns. Every element is its own small list node (OrvZArrayElement), so there is no capacity
// and no growth step; indexed access rides on the list's cached position, so walking the array from
// index 0 upwards costs one step per element.
//
// The array derives from OrvZQuickSort so that the typed arrays sort their pointers with their own
// comparison. It has no lock of its own: an array is used by one thread at a time or under its
// owner's lock (the list's cursor lock only guards the cached position).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"

#include <cstdint>

class OrvZPtrArrayBase : public OrvZQuickSort {
 public:
  // Creates the owned list; when that fails the array stays empty and refuses every element.
  OrvZPtrArrayBase();
  // Deletes the nodes still linked (derived arrays have emptied themselves through RemoveAt by
  // then), then the list.
  ~OrvZPtrArrayBase() override;
  OrvZPtrArrayBase(const OrvZPtrArrayBase&) = delete;
  OrvZPtrArrayBase& operator=(const OrvZPtrArrayBase&) = delete;

  // Removes the element at `index` in the way of the derived array: 0, or ORVZ_LIST_REMOVE_RANGE
  // when there is none.
  virtual int16_t RemoveAt(int32_t index) = 0;

  int32_t GetCount() const;
  // The node at `index`, or null outside 0..count-1.
  OrvZListElement* GetAt(int32_t index) const;
  // Unlinks the node at `index` and hands it to the caller (null when there is none); the node is
  // left free and the cached position stays valid.
  OrvZListElement* DetachAt(int32_t index);
  // Links `node` so that it takes position `index` (0..count): 0, or ORVZ_LIST_INSERT_RANGE with
  // the node left free and the caller's.
  int16_t InsertAt(OrvZListElement* node, int32_t index);
  // Links `node` at the end; false (node left to the caller) when the array has no list.
  bool AddTail(OrvZListElement* node);
  // RemoveAt(0) once per element counted at the start.
  void RemoveAll();

  OrvZStDeleter<OrvZList> m_list;
};
