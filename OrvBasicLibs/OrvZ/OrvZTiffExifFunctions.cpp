#include "OrvBasicLibs/OrvZ/OrvZTiffExifFunctions.h"

#include "OrvBasicLibs/OrvZ/OrvZTiffExifTypeDefine.h"

#include <charconv>
#include <cmath>
#include <cstring>

double ExposureTimeFromShutterSpeedValue(double tv) {
  if (tv == OrvZTiffExifTypeDefine::NO_VALUE) return tv;
  return std::pow(2.0, -tv);
}

double PowerOfTwo(double x) { return std::pow(2.0, x); }

double Log2(double x) { return std::log(x) / std::log(2.0); }

double SpeedValueFromISO(double iso) { return Log2(iso / 3.125); }

uint16_t ReadUInt16(const uint8_t* b, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((b[0] << 8) | b[1]) : static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ReadUInt32(const uint8_t* b, bool bigEndian) {
  if (bigEndian) {
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
  }
  return (static_cast<uint32_t>(b[3]) << 24) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[1]) << 8) | b[0];
}

float ReadFloat(const uint8_t* b, bool bigEndian) {
  const uint32_t bits = ReadUInt32(b, bigEndian);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ReadDouble(const uint8_t* b, bool bigEndian) {
  uint8_t ordered[8];
  for (int k = 0; k < 8; ++k) ordered[k] = bigEndian ? b[7 - k] : b[k];
  double value;
  std::memcpy(&value, ordered, sizeof value);
  return value;
}

void WriteUInt16(uint8_t* b, uint16_t value, bool bigEndian) {
  b[bigEndian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
  b[bigEndian ? 1 : 0] = static_cast<uint8_t>(value);
}

void WriteUInt32(uint8_t* b, uint32_t value, bool bigEndian) {
  for (int k = 0; k < 4; ++k) b[bigEndian ? 3 - k : k] = static_cast<uint8_t>(value >> (8 * k));
}

OrvZString FormatExposureBias(double ev) {
  OrvZString text;
  if (ev == 0.0)
    text.Format(" 0.0EV");
  else if (ev > 0.0)
    text.Format("+%3.1fEV", ev);
  else
    text.Format("-%3.1fEV", -ev);
  return text;
}

// From 9.99 s the compact forms have no width: "%-0.1f" and "%.1f" print alike.
OrvZString FormatShutterSpeed(double t, int32_t style, bool oneDecimal) {
  const bool compact = style >= 1 && style <= 5;
  OrvZString text;
  if (t < 0.334)
    text.Format(compact ? "1/%0.0f" : "1/%-5.0f", 1.0 / t);
  else if (t < 0.999)
    text.Format(compact ? "1/%0.1f  " : "1/%-3.1f  ", 1.0 / t);
  else if (t < 9.99)
    text.Format(compact ? "%0.1fsec" : "%-3.1f sec", t);
  else if (oneDecimal)
    text.Format(compact ? "%.1fsec" : "%-3.1f sec", t);
  else
    text.Format(compact ? "%.0fsec" : "%-3.0f sec", t);
  return text;
}

OrvZString FormatFNumber(double n, int32_t style) {
  OrvZString text;
  if (style == 1) {
    if (n < 1.0)
      text.Format("F%0.2f", n);
    else if (n < 10.0)
      text.Format("F%0.1f", n);
    else
      text.Format("F%0.0f", n);
  } else if (style == 0) {
    if (n < 1.0)
      text.Format("F%-4.2f", n);
    else if (n < 10.0)
      text.Format("F%-4.1f", n);
    else
      text.Format("F%-4.0f", n);
  }
  return text;
}

double ParseNumberAfterFirstChar(OrvZString text) {
  int16_t error = 0;
  const OrvZString converted = text.Mid(1).ConvertCodePage(OrvZString::GetDefaultCodePage(), -2, &error);
  const char* p = converted.GetString();
  if (p == nullptr) return 0.0;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  if (*p == '+') ++p;
  double value = 0.0;
  // Locale-free: the decimal point is "." whatever the user's locale says.
  const auto parsed = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  return parsed.ec == std::errc() ? value : 0.0;
}

uint32_t OrvZPowerOfTwoMask(uint32_t value) {
  if (value < 2 || (value & (value - 1)) != 0) return 0;
  return value - 1;
}
