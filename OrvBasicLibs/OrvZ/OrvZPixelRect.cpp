#include "OrvBasicLibs/OrvZ/OrvZPixelRect.h"

#include <algorithm>
#include <cstring>

namespace {

// The part to transfer after clipping at both arrays, or width 0 for nothing.
struct Span {
  int64_t sourceX, sourceY, destX, destY, width, height;
};

Span Clip(OrvZSize sourceSize, const _ORVZRECT& rect, OrvZSize destSize, const _ORVZPOINT& point) {
  Span s{std::max<int64_t>(rect.left, 0), std::max<int64_t>(rect.top, 0), point.x, point.y, 0, 0};
  s.width = std::min<int64_t>(rect.right, sourceSize.width) - s.sourceX;
  s.height = std::min<int64_t>(rect.bottom, sourceSize.height) - s.sourceY;
  if (s.width <= 0 || s.height <= 0) return Span{};
  if (s.destX < 0) {
    s.sourceX -= s.destX;
    s.width += s.destX;
    s.destX = 0;
  }
  if (s.destY < 0) {
    s.sourceY -= s.destY;
    s.height += s.destY;
    s.destY = 0;
  }
  s.width = std::min<int64_t>(s.width, destSize.width - s.destX);
  s.height = std::min<int64_t>(s.height, destSize.height - s.destY);
  if (s.width <= 0 || s.height <= 0) return Span{};
  return s;
}

template <typename Pixel>
void CopyRect(const Pixel* source, OrvZSize sourceSize, const _ORVZRECT& rect, Pixel* dest, OrvZSize destSize,
              const _ORVZPOINT& point) {
  if (source == nullptr || dest == nullptr) return;
  const Span s = Clip(sourceSize, rect, destSize, point);
  if (s.width == 0) return;
  const size_t rowBytes = static_cast<size_t>(s.width) * sizeof(Pixel);
  const Pixel* from = source + s.sourceY * sourceSize.width + s.sourceX;
  Pixel* to = dest + s.destY * destSize.width + s.destX;
  // Overlapping rows are safe through memmove; running bottom-up when the destination lies after
  // the source keeps a source row from being overwritten before it is read.
  if (reinterpret_cast<uintptr_t>(to) > reinterpret_cast<uintptr_t>(from)) {
    for (int64_t row = s.height - 1; row >= 0; --row)
      std::memmove(to + row * destSize.width, from + row * sourceSize.width, rowBytes);
  } else {
    for (int64_t row = 0; row < s.height; ++row)
      std::memmove(to + row * destSize.width, from + row * sourceSize.width, rowBytes);
  }
}

}  // namespace

void OrvZPixelRectCopy(const uint32_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint32_t* dest,
                       OrvZSize destSize, const _ORVZPOINT& destPoint) {
  CopyRect(source, sourceSize, sourceRect, dest, destSize, destPoint);
}

void OrvZPixelRectCopy(const uint64_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint64_t* dest,
                       OrvZSize destSize, const _ORVZPOINT& destPoint) {
  CopyRect(source, sourceSize, sourceRect, dest, destSize, destPoint);
}

void OrvZPixelRectCopy(const _ORVZPIXEL128* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect,
                       _ORVZPIXEL128* dest, OrvZSize destSize, const _ORVZPOINT& destPoint) {
  CopyRect(source, sourceSize, sourceRect, dest, destSize, destPoint);
}

bool OrvZPixelRectAlphaBlend(const uint32_t* source, OrvZSize sourceSize, const _ORVZRECT& sourceRect, uint32_t* dest,
                             OrvZSize destSize, const _ORVZPOINT& destPoint) {
  if (source == nullptr || dest == nullptr) return false;
  const Span s = Clip(sourceSize, sourceRect, destSize, destPoint);
  for (int64_t row = 0; row < s.height; ++row) {
    const uint8_t* from = reinterpret_cast<const uint8_t*>(source + (s.sourceY + row) * sourceSize.width + s.sourceX);
    uint8_t* to = reinterpret_cast<uint8_t*>(dest + (s.destY + row) * destSize.width + s.destX);
    for (int64_t i = 0; i < s.width; ++i, from += 4, to += 4) {
      const uint32_t a = from[3];
      for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((from[c] * a + to[c] * (255 - a)) / 255);
    }
  }
  return false;
}
