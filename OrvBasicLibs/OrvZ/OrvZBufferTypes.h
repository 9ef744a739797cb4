// The named buffers of numbers, pixels and vectors. Each is exactly the buffer template it derives
// from (no data and no behaviour of its own) and exists for its name: declarations across the
// program say what a buffer holds, and classes of other subsystems derive from these names. Owners
// index the fields directly (m_pData, m_lCount). The 32-bit integer buffers hold 32-bit values, as
// they did where `long` is 32 bits.
//
// The buffers whose constructor from a count allocates at once have their own headers, included
// here, so that this header gives every named buffer of the library.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferChar.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferFLT64.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferORVZVECTOR2.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <cstdint>

class OrvZBufferINT8S : public OrvZBufferAligned<signed char, 128> {};
class OrvZBufferINT16S : public OrvZBufferAligned<int16_t, 128> {};
class OrvZBufferINT32S : public OrvZBufferAligned<int32_t, 128> {};
class OrvZBufferINT32U : public OrvZBufferAligned<uint32_t, 128> {};
class OrvZBufferFLT32 : public OrvZBufferAligned<float, 128> {};
class OrvZBufferORVZPIXEL24 : public OrvZBufferAligned<_ORVZPIXEL24, 128> {};
class OrvZBufferORVZPIXEL32 : public OrvZBufferAligned<_ORVZPIXEL32, 128> {};
class OrvZBufferORVZPIXEL48 : public OrvZBufferAligned<_ORVZPIXEL48, 128> {};
class OrvZBufferORVZPIXEL64 : public OrvZBufferAligned<_ORVZPIXEL64, 128> {};
class OrvZBufferORVZPIXEL96 : public OrvZBufferAligned<_ORVZPIXEL96, 128> {};
class OrvZBufferORVZVECTOR3 : public OrvZBufferAligned<_ORVZVECTOR3, 128> {};
