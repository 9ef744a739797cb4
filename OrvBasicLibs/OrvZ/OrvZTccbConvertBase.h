// A tile converter: a small strategy object that makes the destination image for a source and
// converts rectangles of the source into it. The bitmap drawing object keeps one (a clone, through
// OrvZTccbConvertShare) to make its displayable copy of an image. This base copies pixels
// unchanged; OrvZTccbConvert64to32 turns 64-bit images into 32-bit ones through a level record.
//
// Converters hold no state shared between threads: every user holds its own clone.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstddef>
#include <cstdint>

class OrvZTccb;

class OrvZTccbConvertBase {
 public:
  OrvZTccbConvertBase() = default;
  virtual ~OrvZTccbConvertBase() = default;
  OrvZTccbConvertBase(const OrvZTccbConvertBase&) = delete;
  OrvZTccbConvertBase& operator=(const OrvZTccbConvertBase&) = delete;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // A duplicate of the whole source in its section (it shares the source's blocks); null when
  // none can be made.
  virtual OrvZTccb* CreateDestination(OrvZTccb* source);
  // Copies `rect` of the source to the same place of the destination. `out` (may be null) gets the
  // rectangle, or zeros on failure; the copy's status is returned.
  virtual int16_t Convert(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT& rect, _ORVZRECT* out);
  // A converter of the same class with the same settings; null when out of memory.
  virtual OrvZTccbConvertBase* Clone() const;
};
