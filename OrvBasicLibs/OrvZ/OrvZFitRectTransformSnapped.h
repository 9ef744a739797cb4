// Placing a picture in a frame: the display transform that shows a source rectangle as large as it
// fits inside a target rectangle, centred, with its edges on whole display pixels so that the
// picture's border does not blur.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

inline constexpr int16_t ORVZ_RECT_EMPTY = -10101;

// The scale min(target width / source width, target height / source height), raised to
// `minScale` and then lowered to `maxScale` where those are above 0, the source centred in the
// target. Each side of the mapped source is then rounded to a whole pixel and each axis's zoom
// recomputed from the rounded extent (x in zoomX, y in zoomY; they differ by less than one pixel
// over the picture), with the offsets that put the rounded start in place. The rounded forms of
// the transform are updated. 0, or -10101 (transform untouched) when either rectangle is empty.
int16_t OrvZFitRectTransformSnapped(OrvZDispTransform* out, const _ORVZRECT& source, const _ORVZRECT& target,
                                    double minScale, double maxScale);
