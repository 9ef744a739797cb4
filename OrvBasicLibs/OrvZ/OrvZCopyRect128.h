// Copy of a rectangle between two buffers of 16-byte pixels (the widest pixels of the tiled
// images' rectangle transfers). The rectangle is clipped to the source, placed at the destination
// origin and clipped to the destination; where the origin lies left of or above the destination,
// the columns and rows that fall off are skipped in the source as well, so every copied pixel
// lands where it belongs instead of the rectangle shifting into the visible part.
//
// Rows are width x 16 bytes apart. The buffers may overlap (one image moving a part of itself).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

void OrvZCopyRect128(const _ORVZPIXEL128* source, int32_t sourceWidth, int32_t sourceHeight, const _ORVZRECT& rect,
                     _ORVZPIXEL128* dest, int32_t destWidth, int32_t destHeight, int32_t destX, int32_t destY);
