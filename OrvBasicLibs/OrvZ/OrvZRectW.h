// A rectangle of doubles that places drawings and print images with sub-pixel precision, and the
// point of doubles that answers its centre. `_ORVZRECTW` and `_ORVZPOINTW` are the plain records
// (four and two doubles) that point lists and files use; `OrvZRectW` adds the constructions from an
// integer rectangle.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRect.h"

class OrvZDispTransform;

struct _ORVZRECTW {
  double left;
  double top;
  double right;
  double bottom;
};

struct _ORVZPOINTW {
  double x;
  double y;
};

class OrvZRectW : public _ORVZRECTW {
 public:
  // The integer rectangle's sides as doubles.
  explicit OrvZRectW(const _ORVZRECT& r);
  // The integer rectangle shifted and then zoomed about its own centre by the transform. The
  // transform's shifts are given in hundredths of the rectangle's longer side, so a placement keeps
  // its look whatever the rectangle's size; only its x zoom is used (0 or less counts as 1). When
  // `unit` is given it receives that hundredth.
  OrvZRectW(const _ORVZRECT& r, const OrvZDispTransform& t, double* unit);
  virtual ~OrvZRectW();
  OrvZRectW(const OrvZRectW&) = default;
  OrvZRectW& operator=(const OrvZRectW&) = default;

  _ORVZPOINTW GetCenter() const;
};
