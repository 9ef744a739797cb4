// The pixel and vector records of the library: plain structures without constructors, so that
// buffers of them are raw, uninitialised memory that line code fills, and their sizes are exactly
// the pixel sizes (they are read and written as image lines and stored in tiles).
//
// Channel order is that of the image code, which stores blue first: the three 16-bit channels of a
// 48-bit pixel follow the first three 8-bit channels of a 32-bit pixel, and the fourth channel of
// 32- and 64-bit pixels is carried along untouched (alpha where the image has one). The buffers
// treat all of these as opaque elements.
#pragma once

#include <cstdint>
#include <string>

struct _ORVZPIXEL24 {
  uint8_t b;
  uint8_t g;
  uint8_t r;
};

struct _ORVZPIXEL32 {
  uint8_t b;
  uint8_t g;
  uint8_t r;
  uint8_t a;
};

struct _ORVZPIXEL48 {
  uint16_t b;
  uint16_t g;
  uint16_t r;
};

struct _ORVZPIXEL64 {
  uint16_t b;
  uint16_t g;
  uint16_t r;
  uint16_t a;
};

struct _ORVZPIXEL96 {
  uint32_t b;
  uint32_t g;
  uint32_t r;
};

struct _ORVZPIXEL128 {
  uint32_t b;
  uint32_t g;
  uint32_t r;
  uint32_t a;
};

struct _ORVZVECTOR2 {
  double x;
  double y;
};

struct _ORVZVECTOR3 {
  double x;
  double y;
  double z;
};

static_assert(sizeof(_ORVZPIXEL24) == 3 && sizeof(_ORVZPIXEL32) == 4 && sizeof(_ORVZPIXEL48) == 6);
static_assert(sizeof(_ORVZPIXEL64) == 8 && sizeof(_ORVZPIXEL96) == 12 && sizeof(_ORVZPIXEL128) == 16);
static_assert(sizeof(_ORVZVECTOR2) == 16 && sizeof(_ORVZVECTOR3) == 24);

// Buffer diagnostics name these records as the other platform's compiler does ("struct
// _ORVZPIXEL48"), so a diagnostic names the same buffer instance everywhere (see OrvZBufferAligned).
template <class T>
struct OrvZBufferElementName;

#define ORVZ_RECORD_ELEMENT_NAME(type)                   \
  template <>                                            \
  struct OrvZBufferElementName<type> {                   \
    static std::string Get() { return "struct " #type; } \
  }
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL24);
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL32);
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL48);
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL64);
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL96);
ORVZ_RECORD_ELEMENT_NAME(_ORVZPIXEL128);
ORVZ_RECORD_ELEMENT_NAME(_ORVZVECTOR2);
ORVZ_RECORD_ELEMENT_NAME(_ORVZVECTOR3);
#undef ORVZ_RECORD_ELEMENT_NAME
