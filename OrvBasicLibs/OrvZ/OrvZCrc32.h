// The common CRC-32 (reflected polynomial 0xEDB88320, preset and final complement: the checksum of
// zlib, PNG and ISO-HDLC). Cache files of the thumbnail server and byte-block checks compare it
// with values stored by earlier runs and other programs, so it must be exactly this variant.
#pragma once

#include <cstdint>

// The CRC of the first `length` bytes of `data`; 0 (the CRC of no bytes) for length <= 0 or no data.
uint32_t OrvZCrc32(const void* data, int32_t length);
// The CRC of the bytes before the terminator; 0 for null or "".
uint32_t OrvZCrc32String(const char* text);
