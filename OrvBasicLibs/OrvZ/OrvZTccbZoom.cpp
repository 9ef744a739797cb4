// Rotated and scaled copies between tiled images: turns by quarter turns through oriented line
// accessors, block-wise stretching with nearest-neighbour sampling, and drawing through a display
// transform (scale and offset) with a combining mode. Pixels are moved whole, never converted.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kCancelled = 1;
constexpr int16_t kNoLineAccess = -10409;

const OrvZDispTransform& IdentityTransform() {
  static const OrvZDispTransform identity;
  return identity;
}

// Display coordinate -> image coordinate; the 0.01 absorbs quotients just short of an integer.
int32_t DisplayToImage(int32_t v, int32_t offset, double scale) {
  const double mapped = std::floor((static_cast<double>(v) - static_cast<double>(offset)) / scale + 0.01 + 1e-10);
  if (!(mapped > static_cast<double>(INT32_MIN))) return INT32_MIN;
  if (mapped >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(mapped);
}

int32_t FloorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The nearest-neighbour walk shared by ZoomCopy and ZoomCopyMode once the writer's combining is
// chosen: each destination row reads its source line (forward only) and samples its columns.
int16_t ZoomLines(OrvZTccb* source, OrvZTccb* dest, const _ORVZRECT& d, const OrvZDispTransform& transform,
                  int32_t combine, uint8_t flushMode, OrvZPixelCombineObject* object, OrvZProgress* progress) {
  _ORVZRECT l{};
  transform.MapDispRectToImage(l, d);
  OrvZTccbSequential* reader =
      OrvZTccb::CreateSequential(source, l, false, 0, false, kOrvZCombineCopy, nullptr, nullptr);
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(dest, d, true, flushMode, false, combine, nullptr, object);
  const int32_t width = d.right - d.left;
  const int32_t height = d.bottom - d.top;
  OrvZBuffer<uint32_t> out;
  int16_t status = 0;
  if (reader == nullptr || writer == nullptr || OrvZRectIsEmpty(l)) status = kNoLineAccess;
  if (status == 0 && out.Create(width) == nullptr) status = kFailed;
  const bool begun = status == 0 && progress != nullptr;
  if (begun) progress->Begin(height);
  const int32_t lw = l.right - l.left;
  const int32_t lh = l.bottom - l.top;
  const double scale = transform.zoomX;
  int32_t current = -1;
  const uint32_t* line = nullptr;
  for (int32_t j = 0; j < height && status == 0; ++j) {
    if (progress != nullptr) {
      progress->SetPos(1, true);
      if (progress->IsCancel()) {
        status = kCancelled;
        break;
      }
    }
    const int64_t r = static_cast<int64_t>(DisplayToImage(d.top + j, transform.offsetYi, scale)) - l.top;
    const int32_t row = static_cast<int32_t>(std::clamp<int64_t>(r, 0, lh - 1));
    while (current < row) {
      const uint8_t* next = reader->GetReadLine();
      if (next == nullptr) break;
      line = reinterpret_cast<const uint32_t*>(next);
      ++current;
    }
    if (current < row || line == nullptr) {
      status = kNoLineAccess;
      break;
    }
    for (int32_t i = 0; i < width; ++i) {
      const int64_t c = static_cast<int64_t>(DisplayToImage(d.left + i, transform.offsetXi, scale)) - l.left;
      out.m_pData[i] = line[std::clamp<int64_t>(c, 0, lw - 1)];
    }
    status = writer->SetWriteLine(out.m_pData);
  }
  if (begun) progress->End();
  OrvZTccb::DeleteSequential(reader);
  const int16_t stored = OrvZTccb::DeleteSequential(writer);
  if (status == 0) status = stored;
  dest->AddUpdateRect(d);
  return status;
}

}  // namespace

int16_t OrvZTccb::RotateCopy(OrvZTccb* dest, OrvZTccb* source, int32_t angle, const _ORVZRECT* sourceRect,
                             const _ORVZPOINT* origin) {
  if (dest == nullptr || source == nullptr) return kFailed;
  _ORVZRECT s{};
  if (sourceRect != nullptr) {
    s = *sourceRect;
  } else {
    source->GetValidRect(&s);
  }
  const int32_t w = s.right - s.left;
  const int32_t h = s.bottom - s.top;
  const _ORVZPOINT o = origin != nullptr ? *origin : _ORVZPOINT{0, 0};
  int32_t orientation = 0;
  _ORVZRECT d{};
  switch (angle) {
    case 90:
      orientation = 6;
      d = {o.x, o.y, o.x + h, o.y + w};
      break;
    case 180:
    case -180:
      orientation = 3;
      d = {o.x, o.y, o.x + w, o.y + h};
      break;
    case 270:
    case -90:
      orientation = 8;
      d = {o.x, o.y, o.x + h, o.y + w};
      break;
    default:
      return kFailed;
  }
  // Lines move whole pixels: both sides need one pixel size, and the buffer holds a line of it.
  if (source->GetBytesPerPixel() != dest->GetBytesPerPixel()) return kFailed;
  if (w <= 0 || h <= 0) return kFailed;
  OrvZTccbPixelsIO reader;
  if (reader.Open(source, 1, false, &s, true) != 0) return kFailed;
  OrvZTccbPixelsIO writer;
  if (writer.Open(dest, orientation, true, &d, true) != 0) return kFailed;
  OrvZBuffer<uint8_t> line;
  if (line.Create(w * source->GetBytesPerPixel()) == nullptr) return kFailed;
  int16_t status = 0;
  for (int32_t n = 0; n < h && status == 0; ++n) {
    status = reader.ReadLine(line.m_pData);
    if (status == 0) status = writer.WriteLine(line.m_pData);
  }
  const int16_t closed = writer.Close(nullptr);
  reader.Close(nullptr);
  return status != 0 ? status : closed;
}

int16_t OrvZTccb::StretchRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZRECT& destRect,
                              bool blockSnap) {
  if (source == nullptr || dest == nullptr) return kFailed;
  const _ORVZRECT& s = sourceRect;
  const _ORVZRECT& d = destRect;
  _ORVZRECT overlap{};
  if (source == dest && OrvZRectGetOverlap(&overlap, s, d)) {
    // Blocks written early would feed blocks read later.
    OrvZTccb* copy = source->DupRect(s, -1, __LINE__, "OrvBasicLibs/OrvZ/OrvZTccbZoom.cpp");
    if (copy == nullptr) return kFailed;
    const int16_t status = StretchRect(copy, s, dest, d, false);
    copy->Release();
    return status;
  }
  const int64_t ws = s.right - s.left;
  const int64_t hs = s.bottom - s.top;
  const int64_t wd = d.right - d.left;
  const int64_t hd = d.bottom - d.top;
  if (ws <= 0 || hs <= 0 || wd <= 0 || hd <= 0) return kFailed;
  if (source->GetBytesPerPixel() != 4 || dest->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const int32_t bw = dest->GetBlockWidth();
  const int32_t bh = dest->GetBlockHeight();
  const int64_t oy = d.top * hs / hd - s.top;
  const int64_t ox = d.left * ws / wd - s.left;
  // With snap each block is sampled from its own corner; only its part inside the destination
  // rectangle is copied into the block, so the neighbours' pixels stay as they were.
  OrvZBuffer<uint32_t> scratch;
  if (blockSnap && scratch.Create(bw * bh) == nullptr) return kFailed;
  int16_t status = 0;
  for (int32_t by = FloorDiv(d.top, bh); static_cast<int64_t>(by) * bh < d.bottom; ++by) {
    const int32_t blockTop = by * bh;
    const int32_t y = blockSnap ? blockTop : std::max(blockTop, d.top);
    const int32_t sy = static_cast<int32_t>(y * hs / hd - oy);
    for (int32_t bx = FloorDiv(d.left, bw); static_cast<int64_t>(bx) * bw < d.right; ++bx) {
      const int32_t blockLeft = bx * bw;
      const int32_t x = blockSnap ? blockLeft : std::max(blockLeft, d.left);
      const int32_t sx = static_cast<int32_t>(x * ws / wd - ox);
      OrvZTccbPixelBlock block;
      int16_t locked = dest->GetBlockForWrite(&block, bx, by, false);
      if (locked != 0) {
        if (status == 0) status = locked;
        continue;
      }
      uint32_t* pixels = reinterpret_cast<uint32_t*>(block.data);
      const _ORVZRECT from{sx, sy, s.right, s.bottom};
      const _ORVZRECT inside{std::max(d.left - blockLeft, 0), std::max(d.top - blockTop, 0),
                             std::min(d.right - blockLeft, bw), std::min(d.bottom - blockTop, bh)};
      int16_t read = 0;
      if (blockSnap) {
        read =
            ReadScaledRect(source, from, scratch.m_pData, {bw, bh}, {0, 0, d.right - blockLeft, d.bottom - blockTop});
        if (read == 0) {
          for (int32_t row = inside.top; row < inside.bottom; ++row) {
            const size_t at = static_cast<size_t>(row) * bw + inside.left;
            std::memcpy(pixels + at, scratch.m_pData + at, static_cast<size_t>(inside.right - inside.left) * 4);
          }
        }
      } else {
        read = ReadScaledRect(source, from, pixels, {bw, bh},
                              {x - blockLeft, y - blockTop, d.right - blockLeft, d.bottom - blockTop});
      }
      const int16_t released = dest->ReleaseBlock(&block, read == 0);
      if (status == 0) status = read != 0 ? read : released;
    }
  }
  dest->AddUpdateRect(d);
  return status;
}

int16_t OrvZTccb::ZoomCopy(OrvZTccb* source, OrvZTccb* dest, const _ORVZRECT& destRect,
                           const OrvZDispTransform* transform, int32_t mode, int32_t option,
                           OrvZPixelCombineObject* blend, OrvZProgress* progress) {
  if (OrvZRectIsEmpty(destRect)) return 0;
  if (mode == 0 || mode == 3 || blend == nullptr)
    return ZoomCopyMode(source, dest, destRect, transform, mode, option, progress);
  if (source == nullptr || dest == nullptr) return kFailed;
  if (source->GetBytesPerPixel() != 4 || dest->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  return ZoomLines(source, dest, destRect, transform != nullptr ? *transform : IdentityTransform(), kOrvZCombineObject,
                   1, blend, progress);
}

int16_t OrvZTccb::ZoomCopyMode(OrvZTccb* source, OrvZTccb* dest, const _ORVZRECT& destRect,
                               const OrvZDispTransform* transform, int32_t mode, int32_t option,
                               OrvZProgress* progress) {
  const _ORVZRECT& d = destRect;
  if (OrvZRectIsEmpty(d)) return 0;
  if (source == nullptr || dest == nullptr) return kFailed;
  _ORVZPOINT at{};
  OrvZRectGetTopLeft(d, &at);
  if (mode != 3 && transform == nullptr) return CopyRectEx(source, d, dest, at, mode, option, progress);
  if (mode != 3 && transform->zoomFixed == 65536) {
    const _ORVZRECT moved{d.left - transform->offsetXi, d.top - transform->offsetYi, d.right - transform->offsetXi,
                          d.bottom - transform->offsetYi};
    return CopyRectEx(source, moved, dest, at, mode, option, progress);
  }
  if (source->GetBytesPerPixel() != 4 || dest->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  int32_t combine = kOrvZCombineCopy;
  if (mode == 1) combine = 2;  // no rule of its own: copies like the plain copy
  if (mode == 2) combine = kOrvZCombineOver;
  if (mode == 3) combine = kOrvZCombineMultiplyAlpha;
  return ZoomLines(source, dest, d, transform != nullptr ? *transform : IdentityTransform(), combine, 0, nullptr,
                   progress);
}
