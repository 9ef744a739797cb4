// Small process-wide functions that sit beside the byte string: plain byte-string comparisons and
// digits, the XOR checksum of stored blocks, the scratch block lent to short-lived work areas, the
// aligned allocation of the aligned buffers, and the Shift-JIS byte classes of the double-byte
// aware text functions.
//
// Letter case is ASCII only everywhere here: bytes from 0x80 upwards are never folded, so a
// double-byte character's bytes always compare as they are, whatever the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>

// Number of bytes before the terminator; 0 for a null text.
int32_t OrvZStrLen(const char* text);

// Compares at most n bytes, folding A-Z to a-z; stops at a terminator. Answers the difference of
// the first unequal (folded) bytes, 0 when equal or n < 1. A null text compares as an empty one.
int32_t OrvZStrNICmp(const char* a, const char* b, int32_t n);

// Compares `text` with `keyword` over the keyword's length: 0 when the text begins with the
// keyword. The keyword's length goes to *keywordLength when it is given, so the caller can step
// over the prefix.
int32_t OrvZStrNCmpHead(const char* text, const char* keyword, int32_t* keywordLength = nullptr);
// The same without regard to ASCII letter case.
int32_t OrvZStrNICmpHead(const char* text, const char* keyword, int32_t* keywordLength = nullptr);

// The value of the hexadecimal digit *ch (0-9, A-F, a-f), 0xFF for any other character.
unsigned char OrvZHexDigitValue(const char* ch);

// XOR of the first bytes / 4 little-endian 32-bit words of data; a remainder of 1 to 3 bytes is
// ignored, so fewer than 4 bytes give 0.
uint32_t OrvZXorCheckSum(const void* data, int32_t bytes);

// A work area of at least `size` bytes: the process's single 4,096-byte scratch block, aligned to
// 32 bytes, when it is free and large enough, otherwise a new heap block (platform::HeapAllocate;
// a refused block throws std::bad_alloc). The scratch block is lent to one caller at a time.
void* OrvZGetTempBuffer(int32_t size);
// Gives back a work area of OrvZGetTempBuffer (null is allowed): the scratch block becomes free
// again, any other block is released with platform::HeapFree.
void OrvZWorkBufferFree(void* block);

// A block of `size` bytes whose address plus `offset` is a multiple of `alignment`; stored in
// *out (when out is given) and answered; null on failure. Released with platform::AlignedFree.
void* OrvZAlignedOffsetMalloc(void** out, size_t size, size_t alignment, size_t offset);

// Byte classes of Shift-JIS (code page 932), indexed by the byte value. The double-byte aware
// functions step over a lead byte and the byte after it by this table whatever code page the
// process uses.
inline constexpr unsigned char ORVZ_SJIS_LEAD = 0x04;   // 0x81-0x9F, 0xE0-0xFC
inline constexpr unsigned char ORVZ_SJIS_TRAIL = 0x08;  // 0x40-0x7E, 0x80-0xFC
extern const unsigned char OrvZShiftJisByteClass[256];

inline bool OrvZIsShiftJisLeadByte(unsigned char byte) { return (OrvZShiftJisByteClass[byte] & ORVZ_SJIS_LEAD) != 0; }
