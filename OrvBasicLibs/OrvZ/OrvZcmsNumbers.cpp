#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

#include "platform/FileTime.h"

#include <cmath>
#include <cstring>

uint32_t OrvZcmsReadUInt32(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

uint16_t OrvZcmsReadUInt16(const uint8_t* bytes) {
  return static_cast<uint16_t>((static_cast<uint32_t>(bytes[0]) << 8) | bytes[1]);
}

void OrvZcmsWriteUInt32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 24);
  bytes[1] = static_cast<uint8_t>(value >> 16);
  bytes[2] = static_cast<uint8_t>(value >> 8);
  bytes[3] = static_cast<uint8_t>(value);
}

void OrvZcmsWriteUInt16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 8);
  bytes[1] = static_cast<uint8_t>(value);
}

double OrvZcmsS15Fixed16ToDouble(const uint8_t* bytes) {
  const int64_t v = static_cast<int32_t>(OrvZcmsReadUInt32(bytes));
  const int64_t a = v < 0 ? -v : v;
  const double magnitude = static_cast<double>(a % 65536) / 65536.0 + static_cast<double>(a / 65536);
  return v < 0 ? -magnitude : magnitude;
}

void OrvZcmsDoubleToS15Fixed16(double x, uint8_t* bytes) {
  const double r = std::floor(x * 65536.0 + 0.5);
  int32_t value;
  if (std::isnan(r)) {
    value = 0;
  } else if (r < -2147483648.0) {
    value = INT32_MIN;
  } else if (r > 2147483647.0) {
    value = INT32_MAX;
  } else {
    value = static_cast<int32_t>(r);
  }
  OrvZcmsWriteUInt32(bytes, static_cast<uint32_t>(value));
}

double OrvZcmsU16Fixed16ToDouble(const uint8_t* bytes) {
  const uint32_t v = OrvZcmsReadUInt32(bytes);
  return static_cast<double>(v >> 16) + static_cast<double>(v & 0xFFFFu) / 65536.0;
}

double OrvZcmsU8Fixed8ToDouble(const uint8_t* bytes) {
  return static_cast<double>(bytes[0]) + static_cast<double>(bytes[1]) / 256.0;
}

void OrvZcmsDoubleToU8Fixed8(double x, uint8_t* bytes) {
  if (x > 255.99609375) {
    bytes[0] = bytes[1] = 0xFF;
    return;
  }
  if (!(x >= 0.0)) {  // negative, and NaN
    bytes[0] = bytes[1] = 0;
    return;
  }
  const double whole = std::floor(x);
  bytes[0] = static_cast<uint8_t>(whole);
  bytes[1] = static_cast<uint8_t>(std::floor((x - whole) * 256.0));
}

uint8_t* OrvZcmsMakeXYZNumber(uint8_t* bytes, uint32_t x, uint32_t y, uint32_t z) {
  OrvZcmsWriteUInt32(bytes, x);
  OrvZcmsWriteUInt32(bytes + 4, y);
  OrvZcmsWriteUInt32(bytes + 8, z);
  return bytes;
}

void OrvZcmsCopyXYZNumber(uint8_t* destination, const uint8_t* source) { std::memmove(destination, source, 12); }

double OrvZcmsGetXYZNumberX(const uint8_t* xyz) { return xyz != nullptr ? OrvZcmsS15Fixed16ToDouble(xyz) : 0.0; }
double OrvZcmsGetXYZNumberY(const uint8_t* xyz) { return xyz != nullptr ? OrvZcmsS15Fixed16ToDouble(xyz + 4) : 0.0; }
double OrvZcmsGetXYZNumberZ(const uint8_t* xyz) { return xyz != nullptr ? OrvZcmsS15Fixed16ToDouble(xyz + 8) : 0.0; }

void OrvZcmsSetXYZNumber(uint8_t* xyz, const double* values) {
  if (xyz == nullptr || values == nullptr) return;
  for (int k = 0; k < 3; ++k) OrvZcmsDoubleToS15Fixed16(values[k], xyz + 4 * k);
}

void OrvZcmsSetDateTimeNow(uint8_t* bytes) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const uint16_t fields[6] = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  for (int k = 0; k < 6; ++k) OrvZcmsWriteUInt16(bytes + 2 * k, fields[k]);
}
