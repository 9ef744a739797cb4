// The numbers of ICC colour profiles: every multi-byte value of a profile is big-endian, and colour
// values are fixed-point (s15Fixed16, u16Fixed16, u8Fixed8). The tag elements, the profile reader
// and the profile writer read and write them only through these functions, byte by byte, so no
// code depends on the machine's byte order or on alignment.
#pragma once

#include <cstdint>

// A four-character signature ("XYZ ", "desc") as the 32-bit number the profile stores.
constexpr uint32_t OrvZcmsSig(const char (&text)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

uint32_t OrvZcmsReadUInt32(const uint8_t* bytes);
uint16_t OrvZcmsReadUInt16(const uint8_t* bytes);
void OrvZcmsWriteUInt32(uint8_t* bytes, uint32_t value);
void OrvZcmsWriteUInt16(uint8_t* bytes, uint16_t value);

// s15Fixed16: the signed value's magnitude split into integer and fraction, the sign put back.
double OrvZcmsS15Fixed16ToDouble(const uint8_t* bytes);
// floor(x * 65536 + 0.5), limited to the signed 32-bit range, stored big-endian into bytes[0..3].
void OrvZcmsDoubleToS15Fixed16(double x, uint8_t* bytes);
// High 16 bits + low 16 bits / 65536.
double OrvZcmsU16Fixed16ToDouble(const uint8_t* bytes);
// High byte + low byte / 256.
double OrvZcmsU8Fixed8ToDouble(const uint8_t* bytes);
// Into bytes[0..1]: FF FF above 255.99609375, 00 00 below 0, otherwise the integer part and
// floor(fraction * 256).
void OrvZcmsDoubleToU8Fixed8(double x, uint8_t* bytes);

// An XYZNumber is 12 bytes: three s15Fixed16 values X, Y, Z.
// Stores three raw 32-bit values; answers `bytes`.
uint8_t* OrvZcmsMakeXYZNumber(uint8_t* bytes, uint32_t x, uint32_t y, uint32_t z);
void OrvZcmsCopyXYZNumber(uint8_t* destination, const uint8_t* source);
// The value as a double; 0 for null.
double OrvZcmsGetXYZNumberX(const uint8_t* xyz);
double OrvZcmsGetXYZNumberY(const uint8_t* xyz);
double OrvZcmsGetXYZNumberZ(const uint8_t* xyz);
// Stores each of the three doubles as s15Fixed16; nothing for a null XYZNumber.
void OrvZcmsSetXYZNumber(uint8_t* xyz, const double* values);

// The present local time (not UTC) as six big-endian 16-bit numbers into 12 bytes: year, month
// 1 to 12, day, hours, minutes, seconds.
void OrvZcmsSetDateTimeNow(uint8_t* bytes);
