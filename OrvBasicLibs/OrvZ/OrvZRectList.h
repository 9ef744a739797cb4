// A locked list of integer rectangles (areas to redraw, regions). The drawing code makes and drops
// many short-lived rectangle lists, so elements are recycled through one process-wide pool of spare
// elements, s_Pool(): a list that lets go of an element gives it to the pool while the pool holds
// fewer than POOL_LIMIT, and a list that needs one takes the most recently returned spare first.
//
// The pool's limit test and its insert are two separate locked calls, so threads returning elements
// at the same moment can leave it a few elements above the limit; the test is made again for every
// element.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZRectListElement.h"

#include <cstdint>

class OrvZRectList : public OrvZListMT {
 public:
  static constexpr int32_t POOL_LIMIT = 4096;

  OrvZRectList();
  // Empties the list into the pool first.
  ~OrvZRectList() override;

  // Removes every element: to the pool while it holds fewer than POOL_LIMIT spares, deleted
  // otherwise (always deleted when this list is the pool itself). Takes the list lock once per
  // element, so another thread may empty the list meanwhile.
  void RemoveAll();

  // An element holding the rectangle, taken from the head of the pool, or newly allocated when the
  // pool has none; null when memory is short. The caller links it.
  static OrvZRectListElement* NewElement(int32_t left, int32_t top, int32_t right, int32_t bottom);

  // The spare-element pool. Never destroyed, so rectangle lists in static objects can still empty
  // themselves into it while the process exits.
  static OrvZRectList& s_Pool();
};
