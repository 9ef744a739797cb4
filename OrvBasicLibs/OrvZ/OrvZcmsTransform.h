// The abstract colour transform: converts pixels from one ICC colour space to another. The class
// fixes the interface (building from profiles, colour lists, bitmaps and single lines of several
// pixel layouts, a cache-key contribution) and implements what works on tiled images line by
// line; the conversion itself is supplied by derived classes (the platform colour-management
// transform, the print simulation of the develop preview).
//
// A 32-bit line can also go through the 48-bit conversion for its extra precision: each 8-bit
// channel is widened to 16 bits (with an ordered dither anchored to image coordinates when the
// line's position is known), converted to 32 bits, and the fourth byte carried over unchanged.
//
// A transform holds no lock of its own and is used by one thread at a time; the tiled images are
// locked block by block by their line accessors. Line buffers are taken once per image, not per
// line.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

class OrvZCacheManKey;
class OrvZcmsProfile;
class OrvZDIB;
class OrvZProgress;
class OrvZTccb;

class OrvZcmsTransform : public OrvZObjContents {
 public:
  // The position that marks a line without a place in an image: no dither.
  static constexpr int32_t kNoPosition = INT32_MIN;

  OrvZcmsTransform() = default;
  ~OrvZcmsTransform() override = default;

  // Builds the transform; true when it is usable.
  virtual bool Create(OrvZcmsProfile* source, OrvZcmsProfile* destination, int32_t intent, uint32_t options) = 0;
  // Whether a transform has been built.
  virtual bool IsValid() = 0;
  // Releases the built transform and the profiles it holds.
  virtual void Delete() = 0;
  // Converts `count` colours.
  virtual bool TransformColors(const _ORVZPIXEL48* colours, _ORVZPIXEL48* out, uint32_t count) = 0;
  // Converts a bitmap's pixels in place; the base converts nothing.
  virtual bool TransformDIB(OrvZDIB* bitmap);
  // Converts a rectangle of a 4-byte image into the same rectangle of another, line by line with
  // TransformLine32. `rect` null: the source's updated rectangle. 0, 1 when cancelled, 0xFFFF for
  // images that are not 4-byte, an empty rectangle or a failed buffer or line conversion, or the
  // status of the line access. Lines converted before a stop stay written.
  virtual int16_t TransformTccb(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT* rect, OrvZProgress* progress);
  // As TransformTccb into the image itself, reading from a duplicate that shares its blocks.
  virtual int16_t TransformTccbInPlace(OrvZTccb* image, const _ORVZRECT* rect, OrvZProgress* progress);
  virtual bool TransformLine48(const _ORVZPIXEL48* source, _ORVZPIXEL48* destination, uint32_t count) = 0;
  virtual bool TransformLine48To32(const _ORVZPIXEL48* source, _ORVZPIXEL32* destination, uint32_t count) = 0;
  // Three 8-bit channels and a fourth byte.
  virtual bool TransformLine32(const _ORVZPIXEL32* source, _ORVZPIXEL32* destination, uint32_t count) = 0;
  virtual bool TransformLine24(const _ORVZPIXEL24* source, _ORVZPIXEL24* destination, uint32_t count) = 0;
  // Feeds the transform's identity into a cache key; 0 when done. The base adds nothing: -1.
  virtual int16_t AddCacheKey(OrvZCacheManKey* key);

  // One 32-bit line through TransformLine48To32. (x, y) is the image position of the first pixel;
  // kNoPosition for both widens by 256 without dither. The fourth bytes are carried over when the
  // conversion succeeds, also when source and destination are the same line. False for count 0,
  // a failed buffer or a failed conversion.
  bool TranslateLine32Via48(const _ORVZPIXEL32* source, _ORVZPIXEL32* destination, uint32_t count, int32_t x,
                            int32_t y);
  // As TransformTccb, each line through TranslateLine32Via48 with its image position.
  int16_t TranslateImage32Via48(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT* rect, OrvZProgress* progress);
  int16_t TranslateImage32Via48InPlace(OrvZTccb* image, const _ORVZRECT* rect, OrvZProgress* progress);
};
