// The Windows device-independent bitmap records: the 40-byte information header, the 12-byte core
// header of old files, the 14-byte file header and the 4-byte colour-table entry. They are read from
// and written to files and handed between bitmap code as raw bytes, so every field has the fixed
// width and the offset of the Windows layout (the sizes are checked below).
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

// Compression codes of the information header.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;  // offset of the pixel rows from the start of the file
};
#pragma pack(pop)

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

static_assert(sizeof(BITMAPINFOHEADER) == 40, "stored layout");
static_assert(sizeof(RGBQUAD) == 4, "stored layout");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "stored layout, packed");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "stored layout");
