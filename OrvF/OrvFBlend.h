// 8-bit blending of the filter library: the product table whose row w holds v * w / 255 (rounded)
// for every byte v, and the blend of a new colour into a pixel through one row of it. Blends with
// one weight over many pixels pick the row once and then only look up, which is why the row, not
// the weight, is what the blend takes.
#pragma once

#include <cstdint>

// Row w (0 .. 255) of the product table: 256 bytes, entry v = (v * w + 127) / 255. The table is
// built on first use (thread-safe) and never changes.
const uint8_t* OrvFGetProductRow(int32_t weight);

// Channels 0 .. 2 of `pixel` move towards (c0, c1, c2) by the row's weight:
// p = p - row[p] + row[new], that is p * (255 - w) / 255 + new * w / 255 within one level. The
// fourth byte stays.
void OrvFBlendByTable(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t* pixel, const uint8_t* row);
