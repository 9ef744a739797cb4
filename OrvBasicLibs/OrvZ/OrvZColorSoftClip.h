// Soft colour clipping: brings one integer B, G, R triple that a matrix or table conversion pushed
// out of 0..maximum back into range without clamping each channel on its own. Negative channels
// become 0 while the lost luminance (weights B 2, G 5, R 3) is taken from the others and the hue is
// restored; channels above the maximum become the maximum while their excess goes to the others, the
// hue is restored, and a triple that cannot hold the excess turns towards white.
//
// Called per pixel from many worker threads, so these are plain functions without state. All
// arithmetic is integer and truncates towards zero, as the stored look of converted images relies on
// the exact values; products are formed in 32 bits (wrapping), except the numerators of the two
// hue steps, which are 64-bit.
#pragma once

#include <cstdint>

// Strengths (0 or less turns a part off): passOver, excess passed to the other channels (1/256);
// hueHigh, hue restoration after clipping to `maxValue` (1/256); whiten, turning towards white
// (1/48, results may reach 65535); luminance, luminance compensation for negative channels (1/256);
// hueLow, hue restoration after clipping to 0 (1/256). All strengths 0 is a per-channel clamp.
void OrvZColorSoftClip(int32_t& b, int32_t& g, int32_t& r, int32_t maxValue, int32_t passOver, int32_t hueHigh,
                       int32_t whiten, int32_t luminance, int32_t hueLow);

// Hue restoration after a channel was clipped to 0: p1, p2 are the other channels with luminance
// weights w1, w2; q1, q2 the differences (clipped channel - p1) and (clipped channel - p2) from before
// the clipping; s the strength (1/256). Keeps w1 p1 + w2 p2 and moves p1 : p2 towards q1 : q2.
void OrvZColorSoftClipHueLow(int32_t& p1, int32_t& p2, int32_t w1, int32_t w2, int32_t q1, int32_t q2, int32_t s);

// Hue restoration after channel x was clipped to the maximum `maxValue`: moves (x - p1) : (x - p2)
// towards q1 : q2, the differences from before the clipping; results stay in 0..maxValue.
void OrvZColorSoftClipHueHigh(int32_t x, int32_t& p1, int32_t& p2, int32_t w1, int32_t w2, int32_t q1, int32_t q2,
                              int32_t maxValue, int32_t s);
