// A rectangle minus another as at most four rectangles that do not overlap, for frames (outer minus
// inner) and for repainting what an update leaves uncovered.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

// a minus b into `out`, in the order: the band above b (a's full width), the piece left of b and
// the piece right of b (b's rows, clipped to a), the band below b. Only non-empty pieces are
// written; answers their count (0 when b covers a). When a or b is empty or they do not overlap,
// out[0] = a and the answer is 1.
int32_t OrvZRectSubtract(_ORVZRECT out[4], const _ORVZRECT& a, const _ORVZRECT& b);
