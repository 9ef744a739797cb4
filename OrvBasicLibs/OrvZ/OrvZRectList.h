// A locked list of integer rectangles (areas to redraw, regions). The drawing code makes and drops
// many short-lived rectangle lists, so elements are recycled through one process-wide pool of spare
// elements, s_Pool(): a list that lets go of an element gives it to the pool while the pool holds
// fewer than POOL_LIMIT, and a list that needs one takes the most recently returned spare first.
//
// The pool's limit test and its insert are two separate locked calls, so threads returning elements
// at the same moment can leave it a few elements above the limit; the test is made again for every
// element.
//
// Regions: the drawing code collects rectangles freely, overlapping and in any order; Normalize
// turns such a list into non-overlapping rectangles covering the same area, merged back into larger
// ones where they tile a larger rectangle exactly. Every member below takes the list lock for one
// step at a time (through OrvZListMT), so a region operation as a whole is not atomic: a list is
// worked on by one thread at a time, except the pool, which all threads share.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZRectListElement.h"

#include <cstdint>

class OrvZRectList : public OrvZListMT {
 public:
  static constexpr int32_t POOL_LIMIT = 4096;

  OrvZRectList();
  // Empties the list into the pool first.
  ~OrvZRectList() override;

  // Empties this list into the pool, then appends copies of the source's rectangles in order, on
  // elements from the pool (allocated when the pool has none). Assigning a list to itself keeps it.
  OrvZRectList& operator=(const OrvZRectList& source);

  // Removes every element: to the pool while it holds fewer than POOL_LIMIT spares, deleted
  // otherwise (always deleted when this list is the pool itself). Takes the list lock once per
  // element, so another thread may empty the list meanwhile.
  void RemoveAll();

  // An element holding the rectangle, taken from the head of the pool, or newly allocated when the
  // pool has none; null when memory is short. The caller links it.
  static OrvZRectListElement* NewElement(int32_t left, int32_t top, int32_t right, int32_t bottom);
  static OrvZRectListElement* NewElement(const _ORVZRECT& r);

  // The rectangle at `index`; (0, 0, 0, 0) when there is none.
  OrvZRect GetRect(int32_t index);

  // The smallest rectangle that holds every rectangle of the list, (0, 0, 0, 0) for an empty list.
  // A running result that turns empty starts again from (0, 0, 0, 0).
  OrvZRect GetBoundingRect();

  // True when every point of `r` lies in some rectangle of the list; an empty `r` is covered.
  bool IsCovered(const _ORVZRECT& r);

  // Takes the area of `r` out of the list: every rectangle that meets `r` is replaced by its up to
  // four pieces outside it (the band above over the full width, the bands left and right beside
  // `r`, the band below over the full width), appended at the tail; the others move to the tail
  // unchanged. The pieces never overlap. An empty `r` changes nothing.
  void Subtract(const _ORVZRECT& r);

  // Fills `out` with non-overlapping rectangles that cover exactly the union of `in`'s rectangles,
  // merged where they tile a larger rectangle. 0, or 0xFFFF when `out` is null (a null `in` is an
  // empty list). `out` may be `in`.
  static int16_t Normalize(OrvZRectList* out, const OrvZRectList* in);

  // `out` becomes a copy of `in` in which groups of rectangles that tile their common bounding
  // rectangle exactly are replaced by that rectangle. Partners are looked for among the next 9
  // rectangles, group members within 20 places of the pair. 0, or 0xFFFF when `out` is null.
  static int16_t Merge(OrvZRectList* out, const OrvZRectList* in);

  // The spare-element pool. Never destroyed, so rectangle lists in static objects can still empty
  // themselves into it while the process exits.
  static OrvZRectList& s_Pool();

 private:
  // Gives an element that `owner` no longer holds to the pool, or deletes it when the pool is full
  // or `owner` is the pool.
  static void GiveBack(const OrvZRectList* owner, OrvZListElement* element);
};
