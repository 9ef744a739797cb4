// The tile line codec: a small lossless coder for runs of 4-byte pixels (lines of a rectangle, or
// the pixels of one block) written into tiled-image records. Each byte channel is delta coded along
// the run and the deltas are written with one fixed prefix code of 3 to 11 bits, with an escape
// for runs of 9 to 264 equal deltas. The code table is built into the program, nothing of it is
// stored. Data that does not compress is stored as it is behind a one-byte flag, so the output
// never exceeds the input by more than that byte.
//
// Stream: flag byte (1 coded, 0 stored); stored: the bytes as in memory; coded: one section per
// channel, channels 2, 1, 0, 3 in this order (the alpha form: channel 3 only), each the channel's
// first value as a raw byte and then its bit stream, most significant bit first, padded with zero
// bits to the next byte.
//
// The decoders take the number of source bytes that may be read: stored data is outside input, and
// a damaged stream must neither read past its buffer nor write past pixel n - 1. A damaged stream
// (unknown flag, a run past the last pixel, bits past the available bytes) answers -1, which never
// equals a stored length, so the caller's byte-count check refuses it.
#pragma once

#include <cstdint>

// Packs n pixels (4 bytes each) into `dest`, which must hold n x 4 + 1 bytes; the packed size.
int32_t OrvZTccbPackLine(const void* source, void* dest, int32_t n);
// Packs only byte 3 of each of n pixels into `dest`, which must hold n + 1 bytes; the packed size.
int32_t OrvZTccbPackAlpha(const void* source, void* dest, int32_t n);
// Unpacks n pixels from at most `available` bytes; the bytes consumed (a partly used last byte
// counts), or -1 for a damaged stream.
int32_t OrvZTccbUnpackLine(void* dest, const void* source, int32_t n, int32_t available);
// Unpacks byte 3 of n pixels (the other bytes stay); the bytes consumed, or -1.
int32_t OrvZTccbUnpackAlpha(void* dest, const void* source, int32_t n, int32_t available);
