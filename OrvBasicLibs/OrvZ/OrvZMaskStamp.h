// Stamping a brush's alpha map onto an 8-bit alpha map (the masks that retouch and distortion
// stages build from brush strokes).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer2D.h"
#include "OrvBasicLibs/OrvZ/OrvZPoint.h"

#include <cstdint>

// The stamp map centred on `centre` of the destination map (left = x - |width| / 2, likewise top),
// clipped to it: where the stamp value is not 0 the destination gains its coverage (values /
// `scale`, union; a full 255 stays), or loses it with `erase` (a 0 stays). 0, also when the stamp
// misses the destination; -1 for a missing or row-less map, a scale not above 0, a buffer that
// cannot be allocated, or a row that is not there (rows done before it keep their new values).
int16_t OrvZMaskStamp(const _ORVZPOINT& centre, const OrvZBuffer2D<uint8_t>* stamp, OrvZBuffer2D<uint8_t>* dest,
                      double scale, bool erase);
