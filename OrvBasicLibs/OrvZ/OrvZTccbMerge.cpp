// Laying a rectangle of a transparent source image onto a destination image, line by line through
// the oriented accessor.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kBadDepth = -2;

void Merge32(_ORVZPIXEL32* dest, const _ORVZPIXEL32* source, int32_t count, bool useOver, bool behind, bool erase) {
  for (int32_t i = 0; i < count; ++i) {
    const _ORVZPIXEL32& s = source[i];
    _ORVZPIXEL32& d = dest[i];
    const uint32_t a = s.a;
    if (a == 0) continue;
    const uint32_t e = d.a;
    if (erase) {
      // The source's colour, and its coverage taken out of the destination's.
      const double left = e / 255.0 - e / 255.0 * (a / 255.0);
      d = {s.b, s.g, s.r, static_cast<uint8_t>(std::clamp(std::floor(left * 255.0 + 0.5), 0.0, 255.0))};
    } else if (useOver && behind) {
      d = OrvZPixelOver32(s, d);
    } else if (a == 255 || e == 0) {
      d = s;
    } else if (useOver) {
      d = OrvZPixelOver32(d, s);
    } else {
      const uint32_t sum = a + e;
      d.b = static_cast<uint8_t>((s.b * a + d.b * e) / sum);
      d.g = static_cast<uint8_t>((s.g * a + d.g * e) / sum);
      d.r = static_cast<uint8_t>((s.r * a + d.r * e) / sum);
      d.a = static_cast<uint8_t>(std::max(a, e));
    }
  }
}

void Merge48(_ORVZPIXEL48* dest, const _ORVZPIXEL64* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const _ORVZPIXEL64& s = source[i];
    _ORVZPIXEL48& d = dest[i];
    const uint32_t a = s.a;
    if (a == 0) continue;
    if (a == 65535) {
      d = {s.b, s.g, s.r};
      continue;
    }
    d.b = static_cast<uint16_t>((s.b * a + d.b * (65535u - a)) / 65535u);
    d.g = static_cast<uint16_t>((s.g * a + d.g * (65535u - a)) / 65535u);
    d.r = static_cast<uint16_t>((s.r * a + d.r * (65535u - a)) / 65535u);
  }
}

void Merge64(_ORVZPIXEL64* dest, const _ORVZPIXEL64* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const _ORVZPIXEL64& s = source[i];
    if (s.a == 0) continue;
    dest[i] = (s.a == 65535 || dest[i].a == 0) ? s : OrvZPixelOver64(dest[i], s);
  }
}

// Both MergeImage and AlphaComposite: the source rectangle laid onto the destination row by row.
int16_t Lay(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT* sourceRect, bool useOver, const _ORVZPOINT* destPoint,
            bool behind, bool erase) {
  if (dest == nullptr || source == nullptr) return kFailed;
  const int32_t destBits = dest->GetBitsPerPixel();
  const int32_t sourceBits = source->GetBitsPerPixel();
  int kind = -1;
  if (destBits == 32 && sourceBits == 32) kind = 0;
  if (destBits == 48 && sourceBits == 64) kind = 1;
  if (destBits == 64 && sourceBits == 64) kind = 2;
  if (kind < 0) return kBadDepth;
  _ORVZRECT s{};
  if (sourceRect != nullptr) {
    s = *sourceRect;
  } else {
    source->GetValidRect(&s);
  }
  _ORVZRECT d = s;
  if (destPoint != nullptr)
    d = {destPoint->x, destPoint->y, destPoint->x + (s.right - s.left), destPoint->y + (s.bottom - s.top)};
  OrvZTccbPixelsIO destReader;
  OrvZTccbPixelsIO sourceReader;
  OrvZTccbPixelsIO destWriter;
  if (destReader.Open(dest, 1, false, &d, true) != 0) return kFailed;
  if (sourceReader.Open(source, 1, false, &s, true) != 0 || destWriter.Open(dest, 1, true, &d, true) != 0)
    return kFailed;
  const int32_t width = s.right - s.left;
  OrvZBuffer<uint8_t> sourceLine;
  OrvZBuffer<uint8_t> destLine;
  if (sourceLine.Create(width * source->GetBytesPerPixel()) == nullptr ||
      destLine.Create(width * dest->GetBytesPerPixel()) == nullptr)
    return kFailed;
  int16_t status = 0;
  for (int32_t row = s.top; row < s.bottom && status == 0; ++row) {
    status = destReader.ReadLine(destLine.m_pData);
    if (status == 0) status = sourceReader.ReadLine(sourceLine.m_pData);
    if (status != 0) break;
    switch (kind) {
      case 0:
        Merge32(reinterpret_cast<_ORVZPIXEL32*>(destLine.m_pData),
                reinterpret_cast<const _ORVZPIXEL32*>(sourceLine.m_pData), width, useOver, behind, erase);
        break;
      case 1:
        Merge48(reinterpret_cast<_ORVZPIXEL48*>(destLine.m_pData),
                reinterpret_cast<const _ORVZPIXEL64*>(sourceLine.m_pData), width);
        break;
      default:
        Merge64(reinterpret_cast<_ORVZPIXEL64*>(destLine.m_pData),
                reinterpret_cast<const _ORVZPIXEL64*>(sourceLine.m_pData), width);
        break;
    }
    status = destWriter.WriteLine(destLine.m_pData);
  }
  // The readers go first, so that the writer's blocks are the last ones released.
  destReader.Close(nullptr);
  sourceReader.Close(nullptr);
  const int16_t closed = destWriter.Close(nullptr);
  return status != 0 ? status : closed;
}

}  // namespace

int16_t OrvZTccb::MergeImage(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT* sourceRect, uint8_t useOver,
                             const _ORVZPOINT* destPoint, uint8_t behind) {
  return Lay(dest, source, sourceRect, useOver != 0, destPoint, behind != 0, false);
}

int16_t OrvZTccb::AlphaComposite(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT* sourceRect, uint8_t useOver,
                                 const _ORVZPOINT* destPoint, uint8_t erase) {
  return Lay(dest, source, sourceRect, useOver != 0, destPoint, false, erase != 0);
}
