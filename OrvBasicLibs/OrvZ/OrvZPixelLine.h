// Line functions of 4-byte pixels (blue, green, red, alpha) that the filters use around their line
// filter: mixing a filtered line back into the original through a mask, restoring masked-off
// channels, copying pixel ranges and converting between 3- and 4-byte pixels. No allocation, so
// they run once per image line.
#pragma once

#include <cstdint>

// Per pixel, with m the mask pixel's alpha byte: each selected colour byte k of the destination
// becomes ((255 - g) x destination + g x source) / 255 with g = m x (mask byte k) / 255. Bytes 0,
// 1 and 2 are selected by selector bits 0-7, 8-15 and 16-23; a selector of 0x1000000 or more
// (taken unsigned) also mixes the alpha byte by m; -1 selects every byte. False when count < 1 or
// a line is null.
bool OrvZMixPixelsByMask(const void* source, void* destination, const void* mask, int32_t count, int32_t selector);

// The masked two-line blend of the tiled images and the colour look-up sets: the coverage line is
// the mask above (its alpha byte the overall coverage, its low bytes per channel), the channel
// mask the selector.
inline bool OrvZBlendLineMasked(const void* source, void* destination, const void* coverage, int32_t count,
                                int32_t channelMask) {
  return OrvZMixPixelsByMask(source, destination, coverage, count, channelMask);
}

// One pixel of OrvZBlendLineMasked: the blended destination.
uint32_t OrvZBlendPixelMasked(uint32_t source, uint32_t destination, uint32_t coverage, int32_t channelMask);

// The filtered line mixed into `line` by the mask, every byte selected.
void OrvZMixLineByMask(void* line, const void* filtered, const void* mask, int32_t count);

// Per pixel and byte: where the mask byte is 0 the target takes the unfiltered byte.
void OrvZRestoreMaskedChannels(void* target, const void* unfiltered, const void* mask, int32_t count);

// Copies pixels 0 .. count - 1 and then from .. to - 1 from source to target.
void OrvZCopyPixelRanges(void* target, const void* source, int32_t count, int32_t from, int32_t to);

// 3-byte pixels to 4-byte pixels; each alpha from `alpha`, advancing by `alphaStep` bytes, or
// left as the target held it when `alpha` is null.
void OrvZPixel24To32(void* target, const void* source, int32_t count, const uint8_t* alpha, int32_t alphaStep);

// 4-byte pixels to 3-byte pixels, the alpha dropped.
void OrvZPixel32To24(void* target, const void* source, int32_t count);
