// Rectangle kernels on plain pixel arrays (the data of locked blocks, or a caller's buffer): copy
// and alpha blend of a sub-rectangle from one array to a point of another, with no locking and no
// allocation. The rectangle transfers of the tiled images run them once per block.
//
// The source rectangle is clipped to the source array and its top-left pixel goes to the
// destination point; the part that would fall outside the destination is left out, also left of
// or above it (those columns and rows are skipped in the source, so nothing is written outside the
// destination array). One copy per pixel size, chosen by the element type.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZPoint.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZSize.h"

#include <cstdint>

void OrvZPixelRectCopy(const uint32_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint32_t* dest,
                       OrvZSize destSize, const _ORVZPOINT& destPoint);
void OrvZPixelRectCopy(const uint64_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint64_t* dest,
                       OrvZSize destSize, const _ORVZPOINT& destPoint);
// The rows may overlap (one buffer moving a part of itself).
void OrvZPixelRectCopy(const _ORVZPIXEL128* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect,
                       _ORVZPIXEL128* dest, OrvZSize destSize, const _ORVZPOINT& destPoint);

// 4-byte pixels: blue, green and red become (s x A + d x (255 - A)) / 255 with A the source
// alpha; the destination alpha stays. Always answers false (callers test it as "nothing failed").
bool OrvZPixelRectAlphaBlend(const uint32_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint32_t* dest,
                             OrvZSize destSize, const _ORVZPOINT& destPoint);
