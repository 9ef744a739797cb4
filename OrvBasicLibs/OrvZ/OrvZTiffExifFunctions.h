// Small free functions of the metadata core: APEX conversions between exposure values and the
// photographic quantities, byte-order reads and writes of numbers in file buffers, the short
// display texts of exposure bias, shutter speed and F-number, and the power-of-two mask.
//
// -1e10 stands for a missing value in the APEX functions and passes through unchanged, so that a
// chain of conversions keeps "no value" without tests at every step.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

// 2^(-Tv) seconds; -1e10 passes through.
double ExposureTimeFromShutterSpeedValue(double tv);
double PowerOfTwo(double x);
double Log2(double x);
// log2(ISO / 3.125).
double SpeedValueFromISO(double iso);

// Numbers in file buffers, big-endian when the flag is set, else little-endian.
uint16_t ReadUInt16(const uint8_t* bytes, bool bigEndian);
uint32_t ReadUInt32(const uint8_t* bytes, bool bigEndian);
float ReadFloat(const uint8_t* bytes, bool bigEndian);
double ReadDouble(const uint8_t* bytes, bool bigEndian);
void WriteUInt16(uint8_t* bytes, uint16_t value, bool bigEndian);
void WriteUInt32(uint8_t* bytes, uint32_t value, bool bigEndian);

// " 0.0EV" for exactly 0, "+%3.1fEV" above, "-%3.1fEV" (absolute value) below.
OrvZString FormatExposureBias(double ev);
// Compact forms for styles 1-5, aligned forms for any other style; `oneDecimal` applies from
// 9.99 seconds on.
OrvZString FormatShutterSpeed(double seconds, int32_t style, bool oneDecimal);
// Style 1 compact, style 0 left-aligned to width 4, any other style an empty text.
OrvZString FormatFNumber(double fNumber, int32_t style);
// The leading decimal number of the text from its second character on (converted to the library
// default code page first); 0 when there is none. The text is taken over by the call.
double ParseNumberAfterFirstChar(OrvZString text);

// value - 1 when value is a single bit 2^k with k from 1 to 31, else 0.
uint32_t OrvZPowerOfTwoMask(uint32_t value);
