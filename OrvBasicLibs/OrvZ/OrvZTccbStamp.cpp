// Stamping a brush tip's alpha onto a 32-bit tiled image.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZCoverage.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"

int16_t OrvZTccb::StampAlpha(OrvZTccb* dest, OrvZTccb* stamp, const _ORVZPOINT& centre, double scale, uint8_t erase,
                             const _ORVZRECT* clip) {
  if (dest == nullptr || stamp == nullptr || !(scale > 0.0)) return ORVZ_TCCB_FAILED;
  if (dest->GetBytesPerPixel() != 4 || stamp->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  _ORVZRECT source;
  stamp->GetValidRect(&source);
  const int32_t w = OrvZRectWidth(source), h = OrvZRectHeight(source);
  const int64_t left = static_cast<int64_t>(centre.x) - w / 2, top = static_cast<int64_t>(centre.y) - h / 2;
  if (left < INT32_MIN || top < INT32_MIN || left + w > INT32_MAX || top + h > INT32_MAX) return ORVZ_TCCB_FAILED;
  _ORVZRECT target{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
                   static_cast<int32_t>(top + h)};
  if (clip != nullptr) {
    _ORVZRECT common;
    if (OrvZRectIsEmpty(target) || OrvZRectIsEmpty(*clip) || !OrvZRectGetOverlap(&common, target, *clip) ||
        OrvZRectIsEmpty(common))
      return ORVZ_TCCB_FAILED;
    // The stamp's own rectangle shrinks with the target.
    source = {source.left + (common.left - target.left), source.top + (common.top - target.top),
              source.right - (target.right - common.right), source.bottom - (target.bottom - common.bottom)};
    target = common;
  }
  OrvZTccbPixelsIO destReader, stampReader, destWriter;
  if (destReader.Open(dest, 1, false, &target, true) != 0 || stampReader.Open(stamp, 1, false, &source, true) != 0 ||
      destWriter.Open(dest, 1, true, &target, true) != 0)
    return ORVZ_TCCB_FAILED;
  const int32_t width = OrvZRectWidth(target);
  OrvZBuffer<_ORVZPIXEL32> destLine, stampLine;
  if (destLine.Create(width) == nullptr || stampLine.Create(width) == nullptr) return ORVZ_TCCB_FAILED;
  int16_t status = 0;
  for (int32_t y = target.top; y < target.bottom && status == 0; ++y) {
    status = destReader.ReadLine(destLine.m_pData);
    if (status == 0) status = stampReader.ReadLine(stampLine.m_pData);
    if (status != 0) break;
    for (int32_t x = 0; x < width; ++x) {
      const _ORVZPIXEL32& s = stampLine.m_pData[x];
      if (s.a == 0) continue;
      _ORVZPIXEL32& d = destLine.m_pData[x];
      d = {s.b, s.g, s.r, OrvZCoverage::Combine(d.a, s.a, scale, erase != 0)};
    }
    status = destWriter.WriteLine(destLine.m_pData);
  }
  destReader.Close(nullptr);
  stampReader.Close(nullptr);
  const int16_t closed = destWriter.Close(nullptr);
  return status != 0 ? status : closed;
}
