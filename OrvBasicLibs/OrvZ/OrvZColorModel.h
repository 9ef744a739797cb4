// Conversions between RGB and the colour models the user interface and the filters work in: HSV in
// doubles, 16-bit and 8-bit channels, the 8-bit HLS of the colour circle, 8-bit YCbCr, three kinds
// of grey, and a trilinear look-up in a fixed colour-selection table. They keep no state and never
// allocate. RGB triples are always in pixel order: blue, green, red.
//
// The 8-bit line forms read the arithmetic tables (products, division by 255) and the filter tables
// (division by 10, YCbCr terms) instead of multiplying and dividing per pixel; they make sure both
// are filled before the first use, so callers need no start-up call of their own. The line forms
// may convert in place (source = destination).
#pragma once

#include <cstdint>

inline constexpr int32_t ORVZ_COLOR_BAD_PIXEL_SIZE = -10002;

// HSV in doubles: hue in [0, 1), saturation and value as the channel scale.
void OrvZRGBToHSVDouble(double b, double g, double r, double* hue, double* saturation, double* value);
void OrvZHSVToRGBDouble(double hue, double saturation, double value, double* b, double* g, double* r);

// HSV in 16-bit channels; the hue circle is 65536 units (21845 a third).
void OrvZRGBToHSV16(uint16_t b, uint16_t g, uint16_t r, uint16_t* hue, uint16_t* saturation, uint16_t* value);
void OrvZHSVToRGB16(uint16_t hue, uint16_t saturation, uint16_t value, uint16_t* b, uint16_t* g, uint16_t* r);

// HSV over lines of 3- or 4-byte pixels (a fourth byte is copied); the hue circle is 256 units.
// 0, or ORVZ_COLOR_BAD_PIXEL_SIZE for another pixel size.
int32_t OrvZRGBToHSV8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize);
int32_t OrvZHSVToRGB8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize);

// One pixel of the 8-bit HSV above (c0, c1, c2 = blue, green, red), for per-pixel operators.
void RGBToHSV8(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t* hue, uint8_t* saturation, uint8_t* value);
void HSV8ToRGB(uint8_t hue, uint8_t saturation, uint8_t value, uint8_t* c0, uint8_t* c1, uint8_t* c2);

// HLS in 8-bit channels (hue 0 red, 85 green, 171 blue; lightness 128 the pure colour).
void OrvZHLSToRGB8(int32_t hue, int32_t saturation, int32_t lightness, uint8_t* b, uint8_t* g, uint8_t* r);
void OrvZRGBToHLS8(uint8_t b, uint8_t g, uint8_t r, uint8_t* hue, uint8_t* saturation, uint8_t* lightness);

// Greys over a line of `count` pixels `step` bytes apart; each pixel's three channels become the
// grey. 16-bit forms read and write 16-bit channels. 0.
int32_t OrvZGreyLuminance16(uint8_t* pixels, int32_t count, int32_t step);
int32_t OrvZGreyLuminance8(uint8_t* pixels, int32_t count, int32_t step);
int32_t OrvZGreyAverage16(uint8_t* pixels, int32_t count, int32_t step);
int32_t OrvZGreyAverage8(uint8_t* pixels, int32_t count, int32_t step);
int32_t OrvZGreyMax16(uint8_t* pixels, int32_t count, int32_t step);
int32_t OrvZGreyMax8(uint8_t* pixels, int32_t count, int32_t step);

// 8-bit YCbCr (BT.601 in 256ths, each term truncated): a line of B, G, R pixels into Y, Cb, Cr
// triples, and one pixel back (clamped to 0..255).
void OrvZRGBToYCbCr8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t sourceStep,
                         int32_t destinationStep);
void OrvZYCbCrToRGB8(uint8_t y, uint8_t cb, uint8_t cr, uint8_t* b, uint8_t* g, uint8_t* r);

// The square root of n (not negative), truncated to an integer.
double OrvZSqrtInt(int32_t n);

// Trilinear look-up in the fixed colour-selection table (two planes of 32 x 16 x 16 cells over the
// three coordinates 0..255, which are clamped to that range); each requested output receives the
// interpolated value of its plane.
void OrvZInterpolateColourTable(int32_t first, int32_t second, int32_t third, int32_t* out1, int32_t* out2);
// One byte of the table: plane 0 or 1, cell (i1, i2, i3); 0 outside.
int32_t OrvZColourTableCell(int32_t plane, int32_t i1, int32_t i2, int32_t i3);
