// Transfers between a tiled image and something else: a nearest-neighbour scaled read into a plain
// 32-bit array, in-place mirroring and flipping of a rectangle, the 64-to-32-bit conversion through
// a level record, and packed RGB extraction for the encoders. Each reports the block or line it could not get instead
// of leaving stale pixels behind a success.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kNoLineAccess = -10409;

bool RectOrValid(OrvZTccb* image, const _ORVZRECT* rect, _ORVZRECT* out) {
  if (rect != nullptr) {
    *out = *rect;
  } else {
    image->GetValidRect(out);
  }
  return !OrvZRectIsEmpty(*out);
}

}  // namespace

int16_t OrvZTccb::ReadScaledRect(OrvZTccb* source, const _ORVZRECT& sourceRect, uint32_t* array, OrvZSize arraySize,
                                 const _ORVZRECT& target) {
  if (source == nullptr || array == nullptr) return kFailed;
  if (source->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const int32_t x0 = std::max(target.left, 0);
  const int32_t x1 = std::min(target.right, arraySize.width);
  const int32_t y0 = std::max(target.top, 0);
  const int32_t y1 = std::min(target.bottom, arraySize.height);
  if (x0 >= x1 || y0 >= y1 || OrvZRectIsEmpty(sourceRect)) return 0;
  const uint64_t sw = static_cast<uint64_t>(sourceRect.right - sourceRect.left);
  const uint64_t sh = static_cast<uint64_t>(sourceRect.bottom - sourceRect.top);
  const uint64_t dw = static_cast<uint64_t>(target.right - target.left);
  const uint64_t dh = static_cast<uint64_t>(target.bottom - target.top);
  const int32_t bw = source->GetBlockWidth();
  const int32_t bh = source->GetBlockHeight();
  OrvZTccbPixelBlock block;
  bool held = false;
  int16_t status = 0;
  for (int32_t y = y0; y < y1 && status == 0; ++y) {
    // Positions are taken relative to the target's corner.
    const int32_t sy = sourceRect.top + static_cast<int32_t>(static_cast<uint64_t>(y - target.top) * sh / dh);
    const int32_t row = source->PixelToBlockY(sy);
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t sx = sourceRect.left + static_cast<int32_t>(static_cast<uint64_t>(x - target.left) * sw / dw);
      const int32_t column = source->PixelToBlockX(sx);
      if (!held || block.column != column || block.row != row) {
        if (held) {
          held = false;
          status = source->ReleaseBlock(&block, false);
          if (status != 0) break;
        }
        status = source->GetBlock(&block, column, row);
        if (status != 0) break;
        held = true;
      }
      const size_t offset = static_cast<size_t>(sy - row * bh) * bw + (sx - column * bw);
      std::memcpy(array + static_cast<size_t>(y) * arraySize.width + x, block.data + offset * 4, 4);
    }
  }
  if (held) {
    const int16_t released = source->ReleaseBlock(&block, false);
    if (status == 0) status = released;
  }
  return status;
}

int16_t OrvZTccb::MirrorRect(OrvZTccb* image, const _ORVZRECT* rect) {
  _ORVZRECT r{};
  if (image == nullptr || !RectOrValid(image, rect, &r)) return kFailed;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  OrvZTccbSequential* reader = CreateSequential(image, r, false, 0, false, 17, nullptr, nullptr);
  OrvZTccbSequential* writer = CreateSequential(image, r, true, 1, false, 17, nullptr, nullptr);
  int16_t status = reader != nullptr && writer != nullptr ? 0 : kFailed;
  OrvZBuffer<uint32_t> line;
  const int32_t width = r.right - r.left;
  if (status == 0 && line.Create(width) == nullptr) status = kFailed;
  for (int32_t y = r.top; y < r.bottom && status == 0; ++y) {
    const uint8_t* in = reader->GetReadLine();
    if (in == nullptr) {
      status = kNoLineAccess;
      break;
    }
    for (int32_t j = 0; j < width; ++j) std::memcpy(&line.m_pData[j], in + static_cast<size_t>(width - 1 - j) * 4, 4);
    status = writer->SetWriteLine(line.m_pData);
  }
  DeleteSequential(reader);
  const int16_t stored = DeleteSequential(writer);
  return status != 0 ? status : stored;
}

int16_t OrvZTccb::FlipRect(OrvZTccb* image, const _ORVZRECT* rect) {
  _ORVZRECT r{};
  if (image == nullptr || !RectOrValid(image, rect, &r)) return kFailed;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  OrvZBuffer<uint32_t> upper;
  OrvZBuffer<uint32_t> lower;
  if (upper.Create(width) == nullptr || lower.Create(width) == nullptr) return kFailed;
  const _ORVZRECT row{0, 0, width, 1};
  for (int32_t i = 0; i < height / 2; ++i) {
    const _ORVZRECT top{r.left, r.top + i, r.right, r.top + i + 1};
    const _ORVZRECT bottom{r.left, r.bottom - 1 - i, r.right, r.bottom - i};
    int16_t status = image->ReadRect(bottom, row, lower.m_pData, {width, 1});
    if (status == 0) status = image->ReadRect(top, row, upper.m_pData, {width, 1});
    if (status == 0) status = image->WriteRect(top, row, lower.m_pData, {width, 1});
    if (status == 0) status = image->WriteRect(bottom, row, upper.m_pData, {width, 1});
    if (status != 0) return status;
  }
  return 0;
}

int16_t OrvZTccb::GetRGBBuffer(OrvZTccb* image, OrvZBuffer<uint8_t>* out, const _ORVZRECT* rect) {
  if (image == nullptr || out == nullptr) return kFailed;
  _ORVZRECT r{};
  RectOrValid(image, rect, &r);
  const int32_t bpp = image->GetBytesPerPixel();
  const int64_t outPixel = bpp == 4 ? 3 : bpp == 8 ? 6 : 0;
  const int64_t width = r.right - r.left;
  const int64_t height = r.bottom - r.top;
  const int64_t bytes = width * height * outPixel;
  if (width <= 0 || height <= 0 || bytes <= 0 || bytes > INT32_MAX) return kFailed;
  if (out->Create(static_cast<int32_t>(bytes)) == nullptr) return kFailed;
  OrvZTccbSequential* reader = CreateSequential(image, r, false, 0, false, 17, nullptr, nullptr);
  if (reader == nullptr) {
    out->DeleteFunc();
    return kNoLineAccess;
  }
  int16_t status = 0;
  uint8_t* to = out->m_pData;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* line = reader->GetReadLine();
    if (line == nullptr) {
      // A row that cannot be read would go to the encoder as garbage.
      status = kNoLineAccess;
      break;
    }
    for (int64_t x = 0; x < width; ++x, line += bpp) {
      if (bpp == 4) {
        *to++ = line[2];
        *to++ = line[1];
        *to++ = line[0];
      } else {
        for (int c : {4, 2, 0}) {
          *to++ = line[c];
          *to++ = line[c + 1];
        }
      }
    }
  }
  DeleteSequential(reader);
  return status;
}

int16_t OrvZTccb::ConvertFrom64(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT& rect,
                                const OrvZTccbConvertLevels* levels, _ORVZRECT* out) {
  if (dest == nullptr || source == nullptr || levels == nullptr) return kFailed;
  if (source->GetBytesPerPixel() != 8 || dest->GetBytesPerPixel() != 4 || OrvZRectIsEmpty(rect)) return kFailed;
  _ORVZRECT r = rect;
  if (out != nullptr) {
    // Whole blocks of both grids, so that every block touched is converted completely.
    auto widen = [&rect](OrvZTccb* image) {
      const _ORVZRECT blocks = image->GetBlockRange(rect);
      const int32_t bw = image->GetBlockWidth();
      const int32_t bh = image->GetBlockHeight();
      return _ORVZRECT{blocks.left * bw, blocks.top * bh, blocks.right * bw, blocks.bottom * bh};
    };
    const _ORVZRECT a = widen(source);
    const _ORVZRECT b = widen(dest);
    r = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  }
  OrvZTccbSequential* reader = CreateSequential(source, r, false, 0, false, 17, nullptr, nullptr);
  OrvZTccbSequential* writer = CreateSequential(dest, r, true, 1, true, 17, nullptr, nullptr);
  const int32_t width = r.right - r.left;
  int16_t status = reader != nullptr && writer != nullptr ? 0 : kNoLineAccess;
  uint32_t* line = nullptr;
  if (status == 0) {
    try {
      line = static_cast<uint32_t*>(OrvZGetTempBuffer(width * 4));
    } catch (const std::bad_alloc&) {
      status = kFailed;
    }
  }
  for (int32_t y = r.top; y < r.bottom && status == 0; ++y) {
    const uint8_t* in = reader->GetReadLine();
    if (in == nullptr) {
      status = kNoLineAccess;
      break;
    }
    status = levels->ConvertLine64(line, reinterpret_cast<const uint16_t*>(in), width);
    if (status == 0) status = writer->SetWriteLine(line);
  }
  OrvZWorkBufferFree(line);
  DeleteSequential(reader);
  const int16_t stored = DeleteSequential(writer);
  if (status == 0) status = stored;
  if (status == 0 && out != nullptr) *out = r;
  return status;
}
