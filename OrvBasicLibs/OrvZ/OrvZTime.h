// Points in time as the library keeps them: OrvZTime, a plain signed 32-bit count of seconds since
// 1970-01-01 00:00:00 UTC (the low 32 bits of the run time's calendar time), with -1 for "no time".
// Image bodies store their time stamps in chunked files with the record functions below; drawing
// objects take their cache files' times; lists, layouts and imports read the clock and split
// values into local calendar fields.
//
// The value is 32 bits wide because stored records carry it so: times after 2038-01-19 03:14:07
// UTC do not fit and wrap to negative values (and 2106-02-07 06:28:15 UTC reads as -1, no time).
//
// Time record inside a chunk of the "Multi purpose file format." (16 bytes, little-endian):
// version (1), the value, 8 reserved zero bytes.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

using OrvZTime = int32_t;

class OrvZFileFormat;

inline constexpr OrvZTime ORVZ_TIME_NONE = -1;
inline constexpr int32_t ORVZ_TIME_RECORD_SIZE = 16;

// The current calendar time (from platform::Clock). 0.
int16_t OrvZGetCurrentTime(OrvZTime* out);

// Local calendar fields of `time`: the full year, month 1-12, day 1-31, hour, minute, second (each
// output may be null). 0; 0xFFFF (-1) with the outputs untouched for -1 or a value the run time
// cannot convert.
int16_t OrvZTimeToLocalFields(OrvZTime time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                              int32_t* minute, int32_t* second);

// The time of the local calendar fields (month 1-12). `daylight`: 0 standard time, 1 daylight
// saving time, any other value lets the run time decide (callers pass -1). 0, or -1 (and *out -1)
// when the fields cannot be converted.
int32_t OrvZTimeFromLocalFields(OrvZTime* out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                int32_t second, int32_t daylight);

// The six local fields formatted with `format` (year, month, day, hour, minute, second; null:
// "%04d/%02d/%02d %02d:%02d:%02d"), in the library default code page; "Invalid" when the value
// cannot be split.
OrvZString OrvZTimeToString(OrvZTime time, const char* format);

// The modification time of the file named by the path text. 0; 0xFFFF (-1) with *out untouched
// when the file cannot be queried.
int16_t OrvZGetFileTime(OrvZTime* out, const char* path);

// Writes one time record into the chunk the caller began: the container's write status (-10706
// when no chunk is open for writing).
int32_t OrvZTimeWrite(OrvZTime time, OrvZFileFormat* file);
// Reads one time record at the container's position inside a chunk's payload: the read's status
// when it fails (-10707 when the container is not open or the bytes are missing); -10708 with *out
// untouched for a record whose version is not 1; else 0.
int32_t OrvZTimeRead(OrvZTime* out, OrvZFileFormat* file);
