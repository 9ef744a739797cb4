// Rectangle copy, blend and compositing between tiled images, and the coordinate helpers they use.
//
// The block-wise routines (copy and blend) work straight on the blocks of both images: the source
// rectangle is walked by source block rows, then by the destination block rows inside each, then
// by source block columns, then by the destination block columns inside each; a source block is
// locked once per destination block row it feeds, a destination block once per source block that
// feeds it, and at most one of each is held. A block that cannot be locked ends the walk with its
// status and nothing stays locked.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRect.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <algorithm>

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kCancelled = 1;
constexpr int16_t kNoLineAccess = -10409;

enum class Kernel { kCopy, kBlend };

// The four-loop walk of the block-wise routines.
int16_t WalkBlocks(OrvZTccb* source, const _ORVZRECT& s, OrvZTccb* dest, const _ORVZPOINT& at, Kernel kernel,
                   OrvZProgress* progress) {
  const int32_t width = s.right - s.left;
  const int32_t height = s.bottom - s.top;
  const int32_t sbw = source->GetBlockWidth();
  const int32_t sbh = source->GetBlockHeight();
  const int32_t dbw = dest->GetBlockWidth();
  const int32_t dbh = dest->GetBlockHeight();
  const OrvZSize sourceBlock{sbw, sbh};
  const OrvZSize destBlock{dbw, dbh};
  for (int32_t sy = 0; sy < height;) {
    const int32_t sRow = source->PixelToBlockY(s.top + sy);
    const int32_t sTop = s.top + sy - sRow * sbh;
    const int32_t sBottom = std::min(sTop + height - sy, sbh);
    const int32_t sPartHeight = sBottom - sTop;
    for (int32_t dy = 0; dy < sPartHeight;) {
      const int32_t dRow = dest->PixelToBlockY(at.y + sy + dy);
      const int32_t dTop = at.y + sy + dy - dRow * dbh;
      const int32_t dBottom = std::min(dTop + sPartHeight - dy, dbh);
      for (int32_t sx = 0; sx < width;) {
        if (progress != nullptr) {
          progress->SetPos(1, true);
          if (progress->IsCancel()) return kCancelled;
        }
        const int32_t sColumn = source->PixelToBlockX(s.left + sx);
        const int32_t sLeft = s.left + sx - sColumn * sbw;
        const int32_t sRight = std::min(sLeft + width - sx, sbw);
        const int32_t sPartWidth = sRight - sLeft;
        OrvZTccbPixelBlock from;
        int16_t status = source->GetBlock(&from, sColumn, sRow);
        if (status != 0 || from.data == nullptr) {
          if (from.handle != -1) source->ReleaseBlock(&from, false);
          return status != 0 ? status : ORVZ_TCCB_NO_DATA;
        }
        for (int32_t dx = 0; dx < sPartWidth;) {
          const int32_t dColumn = dest->PixelToBlockX(at.x + sx + dx);
          const int32_t dLeft = at.x + sx + dx - dColumn * dbw;
          const int32_t dRight = std::min(dLeft + sPartWidth - dx, dbw);
          OrvZTccbPixelBlock to;
          status = dest->GetBlockForWrite(&to, dColumn, dRow, false);
          if (status != 0 || to.data == nullptr) {
            if (to.handle != -1) dest->ReleaseBlock(&to, false);
            source->ReleaseBlock(&from, false);
            return status != 0 ? status : ORVZ_TCCB_NO_DATA;
          }
          const _ORVZRECT part{sLeft + dx, sTop + dy, sRight, sBottom};
          const _ORVZPOINT point{dLeft, dTop};
          if (kernel == Kernel::kCopy) {
            OrvZPixelRectCopy(reinterpret_cast<const uint32_t*>(from.data), sourceBlock, part,
                              reinterpret_cast<uint32_t*>(to.data), destBlock, point);
          } else {
            OrvZPixelRectAlphaBlend(reinterpret_cast<const uint32_t*>(from.data), sourceBlock, part,
                                    reinterpret_cast<uint32_t*>(to.data), destBlock, point);
          }
          status = dest->ReleaseBlock(&to, true);
          if (status != 0) {
            source->ReleaseBlock(&from, false);
            return status;
          }
          dx += dRight - dLeft;
        }
        status = source->ReleaseBlock(&from, false);
        if (status != 0) return status;
        sx += sPartWidth;
      }
      dy += dBottom - dTop;
    }
    sy += sPartHeight;
  }
  return 0;
}

int16_t BlockCopy(OrvZTccb* source, const _ORVZRECT& s, OrvZTccb* dest, const _ORVZPOINT& at, Kernel kernel,
                  OrvZProgress* progress) {
  if (OrvZRectIsEmpty(s)) return 0;
  if (source == nullptr || dest == nullptr) return kFailed;
  if (source->GetBytesPerPixel() != 4 || dest->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const _ORVZRECT d{at.x, at.y, at.x + (s.right - s.left), at.y + (s.bottom - s.top)};
  _ORVZRECT overlap{};
  if (source == dest && OrvZRectGetOverlap(&overlap, d, s)) {
    // Blocks written early would feed blocks read later: work from an untouched copy.
    OrvZTccb* copy = source->DupRect(s, -1, __LINE__, "OrvBasicLibs/OrvZ/OrvZTccbCopy.cpp");
    if (copy == nullptr) return kFailed;
    const int16_t status = BlockCopy(copy, s, dest, at, kernel, nullptr);
    copy->Release();
    return status;
  }
  if (progress != nullptr) progress->Begin((s.right - s.left) * (s.bottom - s.top));
  const int16_t status = WalkBlocks(source, s, dest, at, kernel, progress);
  dest->AddUpdateRect(d.left, d.top, d.right, d.bottom);
  if (progress != nullptr) progress->End();
  return status;
}

}  // namespace

int32_t OrvZTccb::PixelToBlockX(int32_t x) const {
  return x < 0 ? (x - m_lBlockWidth + 1) / m_lBlockWidth : x / m_lBlockWidth;
}

int32_t OrvZTccb::PixelToBlockY(int32_t y) const {
  return y < 0 ? (y - m_lBlockHeight + 1) / m_lBlockHeight : y / m_lBlockHeight;
}

int16_t OrvZTccb::CopyRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZPOINT& destPoint,
                           OrvZProgress* progress) {
  return BlockCopy(source, sourceRect, dest, destPoint, Kernel::kCopy, progress);
}

int16_t OrvZTccb::CopyRectEx(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZPOINT& destPoint,
                             int32_t mode, int32_t /*option*/, OrvZProgress* progress) {
  switch (mode) {
    case 0:
      return BlockCopy(source, sourceRect, dest, destPoint, Kernel::kCopy, progress);
    case 1:
      return BlockCopy(source, sourceRect, dest, destPoint, Kernel::kBlend, progress);
    case 2:
      return CompositeRect(source, sourceRect, dest, destPoint, progress);
    default:
      return kFailed;
  }
}

int16_t OrvZTccb::CompositeRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest,
                                const _ORVZPOINT& destPoint, OrvZProgress* progress) {
  const _ORVZRECT& s = sourceRect;
  if (OrvZRectIsEmpty(s)) return 0;
  if (source == nullptr || dest == nullptr) return kFailed;
  if (source->GetBytesPerPixel() != 4 || dest->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const _ORVZRECT d{destPoint.x, destPoint.y, destPoint.x + (s.right - s.left), destPoint.y + (s.bottom - s.top)};
  _ORVZRECT overlap{};
  if (source == dest && OrvZRectGetOverlap(&overlap, d, s)) {
    // Bands stored early would feed bands read later.
    OrvZTccb* copy = source->DupRect(s, -1, __LINE__, "OrvBasicLibs/OrvZ/OrvZTccbCopy.cpp");
    if (copy == nullptr) return kFailed;
    const int16_t status = CompositeRect(copy, s, dest, destPoint, progress);
    copy->Release();
    return status;
  }
  OrvZTccbSequential* sourceReader = CreateSequential(source, s, false, 0, false, kOrvZCombineCopy, nullptr, nullptr);
  OrvZTccbSequential* destReader = CreateSequential(dest, d, false, 0, false, kOrvZCombineCopy, nullptr, nullptr);
  OrvZTccbSequential* destWriter = CreateSequential(dest, d, true, 0, false, kOrvZCombineCopy, nullptr, nullptr);
  int16_t status = 0;
  if (sourceReader == nullptr || destReader == nullptr || destWriter == nullptr) status = kNoLineAccess;
  const int32_t height = s.bottom - s.top;
  if (status == 0 && progress != nullptr) progress->Begin(height);
  for (int32_t row = 0; row < height && status == 0; ++row) {
    if (progress != nullptr) {
      progress->SetPos(1, true);
      if (progress->IsCancel()) {
        status = kCancelled;
        break;
      }
    }
    uint8_t* line = destReader->GetReadLine();
    const uint8_t* over = sourceReader->GetReadLine();
    if (line == nullptr || over == nullptr) {
      status = kNoLineAccess;
      break;
    }
    OrvZBlendPixelsOver(over, line, s.right - s.left);
    status = destWriter->SetWriteLine(line);
  }
  if (progress != nullptr) progress->End();
  DeleteSequential(sourceReader);
  DeleteSequential(destReader);
  // The last band's store can fail too.
  const int16_t stored = DeleteSequential(destWriter);
  if (status == 0) status = stored;
  dest->AddUpdateRect(d.left, d.top, d.right, d.bottom);
  return status;
}

int16_t OrvZTccb::CopyRectLines(OrvZTccb* source, const _ORVZRECT& sourceRect, const _ORVZPOINT& destPoint,
                                OrvZTccb* dest) {
  if (source == nullptr) return kFailed;
  if (dest == nullptr) dest = source;
  const _ORVZRECT& s = sourceRect;
  const _ORVZRECT d{destPoint.x, destPoint.y, destPoint.x + (s.right - s.left), destPoint.y + (s.bottom - s.top)};
  if (dest == source && !OrvZRectIsEmpty(s) && !OrvZRectIsEmpty(d) && d.left < s.right && s.left < d.right &&
      d.top < s.bottom && s.top < d.bottom) {
    OrvZTccb* copy = source->DupWithManager(-1, __LINE__, "OrvBasicLibs/OrvZ/OrvZTccbCopy.cpp");
    if (copy == nullptr) return kFailed;
    OrvZObjContainer<OrvZTccb> hold;
    hold.SetContents(copy, 0);
    const int16_t status = CopyRectLines(copy, s, destPoint, source);
    hold.SetContents(nullptr, 0);
    return status;
  }
  if (source->GetBytesPerPixel() != dest->GetBytesPerPixel()) return kFailed;
  OrvZTccbPixelsIO reader;
  int16_t status = reader.Open(source, 1, false, &s, true);
  if (status != 0) return status;
  OrvZBuffer<uint8_t> line;
  if (line.Create(static_cast<int32_t>(reader.GetLineLength()) * reader.GetBytesPerPixel()) == nullptr) return kFailed;
  OrvZTccbPixelsIO writer;
  status = writer.Open(dest, 1, true, &d, true);
  if (status != 0) return status;
  for (int32_t row = s.top; row < s.bottom && status == 0; ++row) {
    status = reader.ReadLine(line.m_pData);
    if (status == 0) status = writer.WriteLine(line.m_pData);
  }
  reader.Close(nullptr);
  const int16_t closed = writer.Close(nullptr);
  return status != 0 ? status : closed;
}
