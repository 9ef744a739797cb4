#include "OrvBasicLibs/OrvZ/OrvZRectSubtract.h"

#include <algorithm>

int32_t OrvZRectSubtract(_ORVZRECT out[4], const _ORVZRECT& a, const _ORVZRECT& b) {
  const _ORVZRECT first = a;  // out may alias a or b
  const _ORVZRECT cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
  if (OrvZRectIsEmpty(a) || OrvZRectIsEmpty(b) || OrvZRectIsEmpty(cut)) {
    out[0] = first;
    return 1;
  }
  _ORVZRECT pieces[4];
  int32_t count = 0;
  if (cut.top > first.top) pieces[count++] = {first.left, first.top, first.right, cut.top};
  if (cut.left > first.left) pieces[count++] = {first.left, cut.top, cut.left, cut.bottom};
  if (first.right > cut.right) pieces[count++] = {cut.right, cut.top, first.right, cut.bottom};
  if (first.bottom > cut.bottom) pieces[count++] = {first.left, cut.bottom, first.right, first.bottom};
  std::copy(pieces, pieces + count, out);
  return count;
}
