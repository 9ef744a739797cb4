// Line access to a rectangle of a tiled image (OrvZTccb) in any of the eight orientations numbered
// as the Exif orientation values 1 to 8. A line is a run of pixels along a row or a column, walked
// forwards or backwards, so one accessor serves plain row access, mirrors, turns by 90, 180 and 270
// degrees and transposition without an intermediate image. Pixel k of line n of an opened rectangle
// (l, t, r, b) is image pixel:
//   1 (l + k, t + n)   2 (r-1-k, t + n)   3 (r-1-k, b-1-n)   4 (l + k, b-1-n)
//   5 (l + n, t + k)   6 (r-1-n, t + k)   7 (r-1-n, b-1-k)   8 (l + n, b-1-k)
// Orientations 1 to 4 give height lines of width pixels, 5 to 8 width lines of height pixels.
// Reading in 6 turns the picture anticlockwise, in 8 clockwise; writing applies the inverse.
//
// There is no line buffer: pixels go straight between the caller's packed line and the locked
// blocks. The blocks a line crosses stay locked until a line starts in another block, so a strip
// of lines (rows of one block row, or columns of one block column) costs one set of locks. In write
// mode with whole-block overwrite, a block lying wholly inside the opened rectangle is locked
// without copying its old content, since every pixel of it will be written.
//
// Statuses: 0, -1 for the accessor's own failures, or the block lock's code. A block that cannot
// be locked releases the line's other blocks unwritten and stops the accessor until it is opened
// again. ReadLine advances also when it fails (the caller's line count stays in step), WriteLine
// does not. A written block whose changes cannot be kept when it is released is reported by the
// next WriteLine or by Close.
//
// One thread at a time; no lock of its own: every block lock goes through the image's locking, so
// accessors on different threads may work on one image. Handles are allocated once per opening.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelBlock.h"

#include <cstdint>

class OrvZTccb;

class OrvZTccbPixelsIO {
 public:
  OrvZTccbPixelsIO();
  ~OrvZTccbPixelsIO();
  OrvZTccbPixelsIO(const OrvZTccbPixelsIO&) = delete;
  OrvZTccbPixelsIO& operator=(const OrvZTccbPixelsIO&) = delete;

  // Opens `rect` of the image (null: its updated rectangle). -1 for a null image, an empty rectangle
  // or an orientation outside 1 to 8. An accessor that is still open is closed first.
  int16_t Open(OrvZTccb* image, int32_t orientation, bool write, const _ORVZRECT* rect,
               bool wholeBlockOverwrite = true);
  // Opens lines of `length` pixels whose first pixel is (x, y); no block counts as wholly covered.
  int16_t OpenAt(OrvZTccb* image, int32_t x, int32_t y, int32_t length, int32_t orientation, bool write,
                 bool wholeBlockOverwrite = true);
  // As Open, for an image held by a shared container: the accessor keeps a reference of its own
  // until it is closed.
  int16_t OpenShared(const OrvZObjContainer<OrvZTccb>& container, int32_t orientation, bool write,
                     const _ORVZRECT* rect, bool wholeBlockOverwrite = true);

  // Copies the next line into `buffer` (null: skips it) and advances, also on failure.
  int16_t ReadLine(void* buffer);
  // Stores the next line from `buffer` (null: stores nothing but counts the line as written) and
  // advances; on failure nothing advances.
  int16_t WriteLine(const void* buffer);
  // Releases every block and ends the access. In write mode the written rectangle joins the image's
  // updated rectangle and goes to `written`; in read mode `written` is emptied. Answers 0, or the
  // status of a written block whose changes could not be kept.
  int16_t Close(_ORVZRECT* written = nullptr);

  // Locks the blocks of the current line (reusing those of the previous line when it started in
  // the same block); gives the byte offset of the line's first pixel in the first block and the
  // offset at which it enters every further block.
  int16_t LockBlocks(int32_t* firstOffset, int32_t* nextOffset);
  // Releases every held block (written back in write mode): -1 when nothing is held.
  int16_t UnlockBlocks();

  // The rectangle `rect` occupies after the orientation: moved to (0, 0) when `toOrigin`, width and
  // height exchanged for orientations 5 to 8.
  static void GetOrientedRect(_ORVZRECT* out, const _ORVZRECT& rect, int32_t orientation, bool toOrigin);
  // Copies `sourceRect` of the source (null: its updated rectangle) into the destination, applying
  // the orientation while reading (`orientOnRead`) or while writing. The copy keeps the rectangle's
  // place, or starts at (0, 0) when `toOrigin`. -1 for a null image or images of different pixel
  // sizes (nothing is copied); otherwise the first failing line's status.
  static int16_t TransferImage(OrvZTccb* dest, OrvZTccb* source, int32_t orientation, const _ORVZRECT* sourceRect,
                               bool toOrigin, bool orientOnRead);

  uint32_t GetLineLength() const { return m_ulLineLength; }
  int32_t GetBytesPerPixel() const { return m_lBytesPerPixel; }
  int32_t GetBlockCount() const { return m_lBlockCount; }
  bool IsOpen() const { return m_pImage != nullptr; }

 private:
  int16_t OpenLines(OrvZTccb* image, int32_t x, int32_t y, int32_t length, int32_t orientation, bool write,
                    bool wholeBlockOverwrite, const _ORVZRECT& covered);
  // Releases held blocks and frees the handles; answers the first failed write-back.
  int16_t ReleaseAll();
  void Reset();

  OrvZTccb* m_pImage = nullptr;
  int32_t m_lCursorX = 0;
  int32_t m_lCursorY = 0;
  int32_t m_lBlockWidth = 0;
  int32_t m_lBlockHeight = 0;
  uint32_t m_ulLineLength = 0;
  int32_t m_lBlockCount = 0;
  OrvZBuffer<OrvZTccbPixelBlock> m_handles;
  int32_t m_lHeld = 0;  // handles now locked (from the first)
  int32_t m_lBlockStepX = 0;
  int32_t m_lBlockStepY = 0;
  int32_t m_lBytesPerPixel = 0;
  int32_t m_lPixelStride = 0;
  int32_t m_lFirstCount = 0;
  int32_t m_lMiddleCount = 0;
  int32_t m_lLastCount = 0;
  int32_t m_lLineStepX = 0;
  int32_t m_lLineStepY = 0;
  _ORVZRECT m_rect{0, 0, 0, 0};
  bool m_bWrite = false;
  bool m_bWholeBlockOverwrite = true;
  _ORVZRECT m_written{0, 0, 0, 0};
  _ORVZRECT m_covered{0, 0, 0, 0};  // in blocks
  int16_t m_sReleaseStatus = 0;     // first written block whose changes were lost
  OrvZObjContainer<OrvZTccb> m_imageRef;
};

// The name other subsystems use for the oriented accessor.
using OrvZTccbLineAccess = OrvZTccbPixelsIO;
