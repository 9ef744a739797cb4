// How a band of pixels is stored into a tiled image: the combine codes of the write accessor, the
// "over" blend of 4-byte pixels and the whole-buffer alpha tests.
//
// The combine operations answer whether they changed the destination, and the copying codes skip
// the leading pixels that already hold the new value, so that a band written with equal pixels
// leaves its blocks clean (and shared) instead of rewriting them.
//
// 4-byte pixels are blue, green, red, alpha (straight alpha, 255 opaque).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelCombineObject.h"

#include <cstdint>

// Combine codes; every other code is the plain copy.
enum : int32_t {
  kOrvZCombineColour = 1,          // blue, green, red from the source, alpha kept
  kOrvZCombineConstantColour = 4,  // blue, green, red from the constant, alpha kept
  kOrvZCombineAlpha = 16,          // alpha from the source, colour kept
  kOrvZCombineCopy = 17,           // whole pixel from the source
  kOrvZCombineOver = 51,           // source blended over the destination
  kOrvZCombineConstantAlpha = 64,  // alpha from the constant
  kOrvZCombineConstant = 68,       // whole pixel from the constant
  kOrvZCombineObject = 85,         // the combine object's operation
  kOrvZCombineMultiplyAlpha = 96,  // destination alpha scaled by a source alpha below 255
};

// Combines `count` source pixels into the destination. All codes but the plain copy need 4-byte
// pixels and, for other sizes, change nothing and answer false. `constant` is a 4-byte pixel (null
// means 0, 0, 0, 0); `object` serves code 85 (null: nothing is combined, false). Answers whether
// the destination changed: the copying codes (1, 16 and the plain copy) when a pixel differed,
// code 96 when an alpha changed, every other code always.
bool OrvZTccbCombinePixels(void* destination, const void* source, int32_t count, int32_t code, int32_t bytesPerPixel,
                           const uint8_t* constant, OrvZPixelCombineObject* object);

// Source over destination for 4-byte pixels with straight alpha. The blended colour is divided
// by the per-pixel alpha sum through the exact divisor record.
void OrvZBlendPixelsOver(const void* source, void* destination, int32_t count);

// Whole-buffer tests of 4-byte pixels: every alpha 255, every alpha 0 (true for an empty buffer).
bool OrvZPixelsAllOpaque(int32_t width, int32_t height, const void* pixels);
bool OrvZPixelsAllTransparent(int32_t width, int32_t height, const void* pixels);
