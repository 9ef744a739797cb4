// Line-by-line access to a rectangle of a tiled image (OrvZTccb), top to bottom, either reading or
// writing, one band at a time: a band is one block row of the image restricted to the block
// columns the rectangle touches, held as a plain pixel buffer. Reading copies a whole band out of
// the blocks and hands out pointers into it; writing collects lines into the band and stores the
// band when the next line falls into the next block row, combining new and old pixels by a combine
// code (OrvZTccbCombinePixels). So a block is locked once per band, not once per line.
//
// Writing:
// - A band that covers a whole block with the plain copy is stored without copying the block's old
//   content (the whole-block shortcut), unless "merge always" asks to compare pixels: the combine
//   codes report whether they changed anything, so a block whose pixels come back equal is released
//   unmodified and stays shared and clean.
// - Flush mode 1 merges equal written blocks that are in memory after each band and at the end,
//   flush mode 2 also the paged-out ones (OrvZTccb::Optimize).
// - A band that cannot be stored is reported: by the SetWriteLine that triggered the store, and for
//   the last band by OrvZTccb::DeleteSequential (or Finish). A plain destructor has nobody to tell
//   and reports a failed last store as a failed check. Either way the band's lines are lost to the
//   image and the accessor goes on with the next band.
//
// An accessor belongs to one thread and takes no lock of its own; it holds no block lock between
// calls, so other threads may use the image meanwhile. The band is allocated once, on first use.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCombineObject.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstddef>
#include <cstdint>

class OrvZTccb;

inline constexpr int16_t ORVZ_TCCB_WRONG_MODE = -10407;

class OrvZTccbSequential {
 public:
  // Made through OrvZTccb::CreateSequential, which checks the rectangle and reserves memory.
  OrvZTccbSequential(OrvZTccb* image, const _ORVZRECT& rect, bool write, uint8_t flushMode, bool mergeAlways,
                     int32_t combine, const uint8_t* constant, OrvZPixelCombineObject* object);
  virtual ~OrvZTccbSequential();
  OrvZTccbSequential(const OrvZTccbSequential&) = delete;
  OrvZTccbSequential& operator=(const OrvZTccbSequential&) = delete;
  // From the library's heap; null when it has nothing.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // The next line (width pixels), valid until the next call; null in write mode or when its band
  // cannot be loaded (the line is then not counted, so the next call tries the same line again).
  // The caller asks for at most height lines.
  uint8_t* GetReadLine();
  // Takes the next line (null: advance without storing pixels). Answers 0, ORVZ_TCCB_WRONG_MODE in
  // read mode, -10003 without a band buffer, or the status of the band store this line triggered
  // (the line is then not taken).
  int16_t SetWriteLine(const void* line);
  // Other name of SetWriteLine.
  int16_t GetWriteLine(const void* line) { return SetWriteLine(line); }
  // Stores the last band and merges the rectangle's equal blocks (flush modes 1 and 2); answers the
  // first failure. Later calls and the destructor do nothing more.
  int16_t Finish();

  int32_t GetLineBytes() const { return m_lWidth * m_lBytesPerPixel; }
  int32_t GetWidth() const { return m_lWidth; }
  int32_t GetBytesPerPixel() const { return m_lBytesPerPixel; }
  const _ORVZRECT& GetRect() const { return m_rect; }

 private:
  bool AllocBand();
  int16_t LoadBand();
  int16_t FlushBand();

  OrvZTccb* m_pImage;
  _ORVZRECT m_rect;
  // Block columns [c0, c1) and rows [r0, r1) the rectangle touches.
  int32_t m_lColumn0;
  int32_t m_lRow0;
  int32_t m_lColumn1;
  int32_t m_lRow1;
  bool m_bWrite;
  uint8_t m_flushMode;
  bool m_bMergeAlways;
  int32_t m_lCombine;
  uint8_t m_constant[4] = {0, 0, 0, 0};
  OrvZPixelCombineObject* m_pObject;
  int32_t m_lBlockWidth;
  int32_t m_lBlockHeight;
  int32_t m_lWidth;
  int32_t m_lBytesPerPixel;
  int32_t m_lBandWidth;
  int32_t m_lXOffset;
  OrvZBuffer<uint8_t> m_band;
  int32_t m_lBandStart = 0;
  bool m_bBandLoaded = false;
  int32_t m_lLineCount = 0;
  bool m_bFinished = false;
};
