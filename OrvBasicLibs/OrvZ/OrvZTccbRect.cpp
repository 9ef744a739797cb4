// Rectangle transfer between a tiled image and a plain pixel array, block by block.
#include "OrvBasicLibs/OrvZ/OrvZCopyRect128.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRect.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include <algorithm>

namespace {

// The image part whose array position lies inside the array: clipping here (not in the kernels)
// keeps every pixel at its own place and tells the writer exactly which block parts it fills.
bool ClipToArray(const _ORVZRECT& imageRect, const _ORVZRECT& arrayRect, OrvZSize arraySize, _ORVZRECT* out) {
  const int64_t dx = static_cast<int64_t>(imageRect.left) - arrayRect.left;
  const int64_t dy = static_cast<int64_t>(imageRect.top) - arrayRect.top;
  const int64_t left = std::max<int64_t>(imageRect.left, dx);
  const int64_t top = std::max<int64_t>(imageRect.top, dy);
  const int64_t right = std::min<int64_t>(imageRect.right, dx + arraySize.width);
  const int64_t bottom = std::min<int64_t>(imageRect.bottom, dy + arraySize.height);
  if (left >= right || top >= bottom) return false;
  *out = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
  return true;
}

// Copies the image part `part` (image coordinates) between a block at (bx, by) and the array.
void CopyPart(int32_t bytesPerPixel, bool toArray, uint8_t* block, int32_t bx, int32_t by, OrvZSize blockSize,
              const _ORVZRECT& part, uint8_t* array, OrvZSize arraySize, int32_t ax, int32_t ay) {
  // (ax, ay): array position of image point (0, 0).
  const _ORVZRECT inBlock{part.left - bx, part.top - by, part.right - bx, part.bottom - by};
  const _ORVZRECT inArray{part.left + ax, part.top + ay, part.right + ax, part.bottom + ay};
  const _ORVZRECT& from = toArray ? inBlock : inArray;
  const _ORVZPOINT to = toArray ? _ORVZPOINT{inArray.left, inArray.top} : _ORVZPOINT{inBlock.left, inBlock.top};
  uint8_t* source = toArray ? block : array;
  uint8_t* dest = toArray ? array : block;
  const OrvZSize sourceSize = toArray ? blockSize : arraySize;
  const OrvZSize destSize = toArray ? arraySize : blockSize;
  switch (bytesPerPixel) {
    case 4:
      OrvZPixelRectCopy(reinterpret_cast<const uint32_t*>(source), sourceSize, from, reinterpret_cast<uint32_t*>(dest),
                        destSize, to);
      break;
    case 8:
      OrvZPixelRectCopy(reinterpret_cast<const uint64_t*>(source), sourceSize, from, reinterpret_cast<uint64_t*>(dest),
                        destSize, to);
      break;
    default:
      OrvZCopyRect128(reinterpret_cast<const _ORVZPIXEL128*>(source), sourceSize.width, sourceSize.height, from,
                      reinterpret_cast<_ORVZPIXEL128*>(dest), destSize.width, destSize.height, to.x, to.y);
      break;
  }
}

bool SameSize(const _ORVZRECT& a, const _ORVZRECT& b) {
  return static_cast<int64_t>(a.right) - a.left == static_cast<int64_t>(b.right) - b.left &&
         static_cast<int64_t>(a.bottom) - a.top == static_cast<int64_t>(b.bottom) - b.top;
}

}  // namespace

int16_t OrvZTccb::ReadRect(const _ORVZRECT& imageRect, const _ORVZRECT& arrayRect, void* array, OrvZSize arraySize) {
  if (!SameSize(imageRect, arrayRect)) return ORVZ_TCCB_SIZE_MISMATCH;
  const int32_t bpp = m_lBytesPerPixel;
  if (bpp != 4 && bpp != 8 && bpp != 16) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  _ORVZRECT rect;
  if (array == nullptr || !ClipToArray(imageRect, arrayRect, arraySize, &rect)) return 0;
  const int32_t ax = arrayRect.left - imageRect.left;
  const int32_t ay = arrayRect.top - imageRect.top;
  const _ORVZRECT range = GetBlockRange(rect);
  for (int32_t row = range.top; row < range.bottom; ++row)
    for (int32_t column = range.left; column < range.right; ++column) {
      OrvZTccbPixelBlock block;
      const int16_t status = GetBlock(&block, column, row);
      if (status != 0 || block.data == nullptr) {
        if (block.handle != -1) ReleaseBlock(&block, false);
        return status != 0 ? status : ORVZ_TCCB_NO_DATA;
      }
      const int32_t bx = column * m_lBlockWidth;
      const int32_t by = row * m_lBlockHeight;
      const _ORVZRECT part{std::max(rect.left, bx), std::max(rect.top, by), std::min(rect.right, bx + m_lBlockWidth),
                           std::min(rect.bottom, by + m_lBlockHeight)};
      CopyPart(bpp, true, block.data, bx, by, {m_lBlockWidth, m_lBlockHeight}, part, static_cast<uint8_t*>(array),
               arraySize, ax, ay);
      const int16_t released = ReleaseBlock(&block, false);
      if (released != 0) return released;
    }
  return 0;
}

int16_t OrvZTccb::WriteRect(const _ORVZRECT& imageRect, const _ORVZRECT& arrayRect, const void* array,
                            OrvZSize arraySize) {
  if (!SameSize(imageRect, arrayRect)) return ORVZ_TCCB_SIZE_MISMATCH;
  const int32_t bpp = m_lBytesPerPixel;
  if (bpp != 4 && bpp != 8 && bpp != 16) return ORVZ_TCCB_FAILED;
  _ORVZRECT rect;
  if (array == nullptr || !ClipToArray(imageRect, arrayRect, arraySize, &rect)) return 0;
  const int32_t ax = arrayRect.left - imageRect.left;
  const int32_t ay = arrayRect.top - imageRect.top;
  const _ORVZRECT range = GetBlockRange(rect);
  for (int32_t row = range.top; row < range.bottom; ++row)
    for (int32_t column = range.left; column < range.right; ++column) {
      const int32_t bx = column * m_lBlockWidth;
      const int32_t by = row * m_lBlockHeight;
      const _ORVZRECT part{std::max(rect.left, bx), std::max(rect.top, by), std::min(rect.right, bx + m_lBlockWidth),
                           std::min(rect.bottom, by + m_lBlockHeight)};
      // Only a block that this transfer fills completely may skip copying its old content.
      const bool whole =
          part.left == bx && part.top == by && part.right == bx + m_lBlockWidth && part.bottom == by + m_lBlockHeight;
      OrvZTccbPixelBlock block;
      const int16_t status = GetBlockForWrite(&block, column, row, whole);
      if (status != 0 || block.data == nullptr) {
        if (block.handle != -1) ReleaseBlock(&block, false);
        return status != 0 ? status : ORVZ_TCCB_NOT_LOCKED;
      }
      CopyPart(bpp, false, block.data, bx, by, {m_lBlockWidth, m_lBlockHeight}, part,
               static_cast<uint8_t*>(const_cast<void*>(array)), arraySize, ax, ay);
      // A failed write-back has already given the lock back unmodified.
      const int16_t released = ReleaseBlock(&block, true);
      if (released != 0) return released;
    }
  AddUpdateRect(imageRect);
  return 0;
}
