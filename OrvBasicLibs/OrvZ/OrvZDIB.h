// A Windows device-independent bitmap: the information header, optional colour masks, a colour table
// and the pixel rows, normally in one heap block. It is the hand-over format between the tiled images
// and everything that draws through the system's drawing calls (layers, widgets, thumbnails, codecs,
// colour transforms), and the target of the bitmap-file reader.
//
// Why it is shaped as it is:
// - The block is laid out exactly as the drawing calls expect a packed bitmap (header, masks,
//   table, rows), so a bitmap is handed to them by its header pointer without a copy.
// - Beside the standard depths (1, 4, 8, 16, 24, 32 bits) it knows two of its own: 48 bits (three
//   16-bit channels) and 64 bits (four), each channel holding a 12-bit value (0..4095), so that
//   conversions to and from 8-bit channels shift by 4.
// - Row 0 is always the top row of the picture, whatever the storage order (positive height:
//   bottom-up rows, negative: top-down).
// - Nothing throws: failures answer false, null, 0 or a status. A refused header leaves the header
//   pointer set; callers test the result and do not use such a bitmap for pixel access.
// - Pixel reads of 16- and 32-bit bit-field bitmaps scale each mask to 8 bits: masks up to 8 bits
//   wide are widened (shift left), wider masks keep their top 8 bits.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPoint.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "platform/Bitmap.h"

#include <cstdint>

class OrvZStorage;
class OrvZTccb;

// Bit 15 of a bit count: a header without colour masks (compression 0) also for 16 and 32 bits.
inline constexpr int32_t ORVZ_DIB_NO_MASKS = 0x8000;

// Layouts of OrvZDIBNewBitmapInfo.
inline constexpr int32_t ORVZ_DIB_LAYOUT_HEADER = 0;  // header and masks
inline constexpr int32_t ORVZ_DIB_LAYOUT_TABLE = 1;   // ... and the colour table
inline constexpr int32_t ORVZ_DIB_LAYOUT_PIXELS = 2;  // ... and the pixel rows

// A new heap block with a header laid out for (width, height, bit count); see the .cpp for the
// exact rules. Null for an unsupported bit count, a colour count above the default (layouts 1, 2),
// sizes beyond the 32-bit range or no memory. `totalSize` (may be null) receives the block size.
BITMAPINFOHEADER* OrvZDIBNewBitmapInfo(int32_t width, int32_t height, int32_t bitCount, int32_t layout,
                                       int32_t colourCount, int32_t* totalSize, int32_t extraBytes);
// Frees a block of OrvZDIBNewBitmapInfo; false for null.
bool OrvZDIBFreeBlock(void* block);
// Bytes per row, padded to 4: ((bits x width + 31) / 32) x 4; -1 when it does not fit 32 bits.
int32_t OrvZDIBStride(int32_t width, int32_t bitCount);
// 12 for 16 and 32 bits, else 0.
int32_t OrvZDIBMaskBytesForDepth(int32_t bitCount);
// 12 for compression 3 (bit fields), else 0.
int32_t OrvZDIBMaskBytesForCompression(uint32_t compression);
// 2, 16, 256 for 1, 4, 8 bits; 0 for 16, 24, 32, 48, 64; -1 otherwise (bit 15 ignored).
int32_t OrvZDIBDefaultColours(int32_t bitCount);
// The default count when colourUsed is 0; -1 when it exceeds the default or the bit count is
// unsupported; else colourUsed.
int32_t OrvZDIBColourCount(int32_t bitCount, uint32_t colourUsed);
// Decodes a run-length encoded bitmap (8-bit runs, compression 1, or 4-bit runs, compression 2,
// rows bottom-up) into `destination`: header (compression 0), colour table, then the rows, which
// are cleared first so that pixels skipped by deltas and early ends read as index 0. The compressed
// data is `data` (or, when null, the bytes after the source's colour table) and is `dataLength` bytes
// long: nothing past it is read, and data that ends before an end of bitmap (or of the last row) is
// a failure. The destination must have room for header, table and rows.
bool OrvZDIBDecodeRLE(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination, const uint8_t* data,
                      int32_t dataLength);

class OrvZDIB {
 public:
  // Statuses of ReadBMP and FillChannels.
  static constexpr int32_t ERR_NO_HEADER = -10001;
  static constexpr int32_t ERR_BAD_DATA = -10002;  // undecodable run-length data; FillChannels depth
  static constexpr int32_t ERR_NOT_BITMAP = -10005;
  static constexpr int32_t ERR_NO_MEMORY = -10316;

  OrvZDIB();
  virtual ~OrvZDIB();
  OrvZDIB(const OrvZDIB&) = delete;
  OrvZDIB& operator=(const OrvZDIB&) = delete;

  // A new block (layout 2, default colours, the spare bytes as extra), replacing the held one, then
  // SetBitmapInfo on it.
  virtual bool Create(int32_t width, int32_t height, int32_t bitCount);
  // Row `row` of the picture (0 = top), or null outside the bitmap or without header.
  virtual uint8_t* GetLine(int32_t row);

  // Lays a new header out inside the held block when it is large enough; false otherwise.
  bool Recreate(int32_t width, int32_t height, int32_t bitCount, int32_t layout, int32_t colourCount,
                int32_t extraBytes);
  // Takes `header` (the memory stays its owner's) and checks it; false when it is refused.
  bool SetBitmapInfo(BITMAPINFOHEADER* header);
  void SetBits(void* bits) { m_bits = static_cast<uint8_t*>(bits); }
  // Frees the block and forgets the header; false when there was no block.
  bool Free();

  int32_t GetWidth() const;
  int32_t GetHeight() const;  // absolute
  int32_t GetSignedHeight() const;
  int32_t GetBitCount() const;
  int32_t GetStride() const { return m_stride; }
  int32_t GetImageSize() const { return m_imageSize; }
  int32_t GetTotalSize() const { return m_totalSize; }
  int32_t GetColourCount() const { return m_colourCount; }
  int32_t GetMaskBytes() const { return m_maskBytes; }
  uint8_t* GetBits() const { return m_bits; }
  BITMAPINFOHEADER* GetHeader() const { return m_header; }
  BITMAPINFO* GetBitmapInfo() const { return m_info; }
  RGBQUAD* GetColourTable() const { return m_colourTable; }
  uint32_t* GetMasks() const { return m_masks; }
  int32_t GetMaskWidth(int32_t index) const { return index >= 0 && index < 4 ? m_maskWidth[index] : 0; }
  int32_t GetMaskShift(int32_t index) const { return index >= 0 && index < 4 ? m_maskShift[index] : 0; }
  OrvZRect GetRect(int32_t x, int32_t y) const;
  static bool IsRLE(const BITMAPINFOHEADER* header);

  // The row walk: SetLineCursor chooses rows first .. end (exclusive, either direction); the line
  // pointer then moves one picture row per AdvanceLineCursor.
  bool SetLineCursor(int32_t firstRow, int32_t endRow);
  uint8_t* GetCursorLine() const { return m_cursorLine; }
  int32_t GetCursorRow() const { return m_cursorRow; }
  void AdvanceLineCursor();
  void ResetLineCursor();

  // Sets the stride (and image and total sizes); 0 without header or for 0, else the stride.
  int32_t SetStride(int32_t stride);
  // One of the three masks; widths and shifts are not recomputed. False without masks.
  bool SetMask(int32_t index, uint32_t value);
  bool SetPaletteEntry(int32_t index, uint32_t colour);

  // Address of pixel (x, y): null outside the bitmap or without header.
  uint8_t* GetPixelAddress(int32_t x, int32_t y);
  // The pixel as a colour value (blue bits 0-7, green 8-15, red 16-23, alpha 24-31).
  bool GetPixel(int32_t x, int32_t y, uint32_t* colour);
  bool GetPixelAt(const _ORVZPOINT& point, uint32_t* colour) { return GetPixel(point.x, point.y, colour); }
  uint32_t GetPixelColour(int32_t x, int32_t y);
  bool SetPixelRaw(int32_t x, int32_t y, const uint8_t* bytes);
  bool SetPixel(int32_t x, int32_t y, uint32_t colour);

  // Writes the bitmap into a tiled image of 4-byte pixels at (0, 0) or at `offset`; alpha from the
  // bitmap with `copyAlpha`, else 255. -10402 for other pixel sizes, -10409 when the line writer or
  // buffer cannot be made, or the status of a line store. On success the image's valid rectangle
  // grows by the bitmap's rectangle.
  int16_t CopyToTccb(OrvZTccb* image, bool copyAlpha, const _ORVZPOINT* offset);

  // Copies a rectangle of `source` to (dx, dy) of this bitmap, converting the depth where needed.
  bool Copy(OrvZDIB* source, int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx, int32_t dy);
  bool CopyRect(OrvZDIB* source, const _ORVZRECT& rect, const _ORVZPOINT& destination);

  // Loads a ".bmp" file from `storage` (read from its start) into `bitmap`: 0 or a status above,
  // or the storage's own error. Every offset and size of the file is checked against the bytes read.
  static int32_t ReadBMP(OrvZDIB* bitmap, OrvZStorage* storage);
  // Sets the channels selected by `channelMask` (bytes 0..3: blue, green, red, alpha) of `rect` of a
  // 24- or 32-bit bitmap to those of `colour`.
  static int32_t FillChannels(OrvZDIB* bitmap, const _ORVZRECT& rect, uint32_t colour, uint32_t channelMask);

  // The 8-bit colour-model line conversions and the selection table under the names the image
  // adjustments use (one implementation, in OrvZColorModel).
  static int32_t LineRGBToHSV(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize);
  static int32_t LineHSVToRGB(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize);
  // Writes the first plane's value to out0 and the second's to out1 (each when given); answers the
  // second plane's value when out1 is given, else 0.
  static int32_t LookUpHSVSelection(int32_t hue, int32_t saturation, int32_t value, int32_t* out0, int32_t* out1);

 protected:
  void* m_block = nullptr;
  BITMAPINFOHEADER* m_header = nullptr;
  BITMAPINFO* m_info = nullptr;
  uint8_t* m_bits = nullptr;
  RGBQUAD* m_colourTable = nullptr;
  uint32_t* m_masks = nullptr;
  int32_t m_stride = 0;
  int32_t m_imageSize = 0;
  int32_t m_totalSize = 0;
  int32_t m_maskBytes = 0;
  int32_t m_colourCount = 0;
  int32_t m_maskWidth[4] = {0, 0, 0, 0};
  int32_t m_maskShift[4] = {0, 0, 0, 0};
  int32_t m_cursorRow = 0;
  int32_t m_cursorEnd = 0;
  uint8_t* m_cursorLine = nullptr;
  int32_t m_cursorStep = 0;
  int32_t m_spare = 0;
};
