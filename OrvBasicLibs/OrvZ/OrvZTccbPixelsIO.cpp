#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"

#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kFailed = -1;

int32_t FloorDiv(int32_t value, int32_t divisor) {
  const int32_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

int32_t CeilDiv(int32_t value, int32_t divisor) { return -FloorDiv(-value, divisor); }

struct Orientation {
  bool fromRight;   // the first pixel is in the last column
  bool fromBottom;  // ... in the last row
  bool alongColumn;
  int32_t blockStepX, blockStepY, lineStepX, lineStepY;
};

// Index 0 unused.
constexpr Orientation kOrientations[9] = {
    {false, false, false, 0, 0, 0, 0}, {false, false, false, 1, 0, 0, 1}, {true, false, false, -1, 0, 0, 1},
    {true, true, false, -1, 0, 0, -1}, {false, true, false, 1, 0, 0, -1}, {false, false, true, 0, 1, 1, 0},
    {true, false, true, 0, 1, -1, 0},  {true, true, true, 0, -1, -1, 0},  {false, true, true, 0, -1, 1, 0},
};

bool ValidOrientation(int32_t orientation) { return orientation >= 1 && orientation <= 8; }

// Moves `count` pixels between a packed line and a block, the block side starting at `block` and
// stepping `stride` bytes. Runs along a row are one copy; 4- and 8-byte pixels move as words.
template <bool kToBlock>
void MovePixels(uint8_t* line, uint8_t* block, int32_t count, int32_t stride, int32_t bpp) {
  if (count <= 0) return;
  if (stride == bpp) {
    if (kToBlock) {
      std::memcpy(block, line, static_cast<size_t>(count) * bpp);
    } else {
      std::memcpy(line, block, static_cast<size_t>(count) * bpp);
    }
    return;
  }
  auto move = [&](auto word) {
    using Word = decltype(word);
    for (int32_t i = 0; i < count; ++i, line += sizeof(Word), block += stride) {
      if (kToBlock) {
        std::memcpy(block, line, sizeof(Word));
      } else {
        std::memcpy(line, block, sizeof(Word));
      }
    }
  };
  if (bpp == 4) {
    move(uint32_t{});
  } else if (bpp == 8) {
    move(uint64_t{});
  } else {
    for (int32_t i = 0; i < count; ++i, line += bpp, block += stride) {
      if (kToBlock) {
        std::memcpy(block, line, static_cast<size_t>(bpp));
      } else {
        std::memcpy(line, block, static_cast<size_t>(bpp));
      }
    }
  }
}

}  // namespace

OrvZTccbPixelsIO::OrvZTccbPixelsIO() = default;

OrvZTccbPixelsIO::~OrvZTccbPixelsIO() { Close(nullptr); }

int16_t OrvZTccbPixelsIO::Open(OrvZTccb* image, int32_t orientation, bool write, const _ORVZRECT* rect,
                               bool wholeBlockOverwrite) {
  if (m_pImage != nullptr) Close(nullptr);
  m_rect = {0, 0, 0, 0};
  if (image == nullptr) return kFailed;
  _ORVZRECT r{};
  if (rect != nullptr) {
    r = *rect;
  } else {
    image->GetValidRect(&r);
  }
  if (OrvZRectIsEmpty(r) || !ValidOrientation(orientation)) return kFailed;
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const _ORVZRECT covered{CeilDiv(r.left, bw), CeilDiv(r.top, bh), FloorDiv(r.right, bw), FloorDiv(r.bottom, bh)};
  const Orientation& o = kOrientations[orientation];
  const int32_t x = o.fromRight ? r.right - 1 : r.left;
  const int32_t y = o.fromBottom ? r.bottom - 1 : r.top;
  const int32_t length = o.alongColumn ? r.bottom - r.top : r.right - r.left;
  const int16_t status = OpenLines(image, x, y, length, orientation, write, wholeBlockOverwrite, covered);
  if (status == 0) m_rect = r;
  return status;
}

int16_t OrvZTccbPixelsIO::OpenAt(OrvZTccb* image, int32_t x, int32_t y, int32_t length, int32_t orientation, bool write,
                                 bool wholeBlockOverwrite) {
  if (m_pImage != nullptr) Close(nullptr);
  return OpenLines(image, x, y, length, orientation, write, wholeBlockOverwrite, {0, 0, 0, 0});
}

int16_t OrvZTccbPixelsIO::OpenShared(const OrvZObjContainer<OrvZTccb>& container, int32_t orientation, bool write,
                                     const _ORVZRECT* rect, bool wholeBlockOverwrite) {
  if (m_pImage != nullptr) Close(nullptr);
  m_imageRef.Assign(container);
  auto* image = static_cast<OrvZTccb*>(m_imageRef.m_pContents.load());
  const int16_t status = image != nullptr ? Open(image, orientation, write, rect, wholeBlockOverwrite) : kFailed;
  if (status != 0) {
    m_imageRef.SetContents(nullptr, 0);
    return kFailed;
  }
  return 0;
}

int16_t OrvZTccbPixelsIO::OpenLines(OrvZTccb* image, int32_t x, int32_t y, int32_t length, int32_t orientation,
                                    bool write, bool wholeBlockOverwrite, const _ORVZRECT& covered) {
  m_rect = {0, 0, 0, 0};
  if (image == nullptr || length < 1) return kFailed;
  if (!ValidOrientation(orientation)) {
    Close(nullptr);
    return kFailed;
  }
  m_pImage = image;
  m_bWrite = write;
  m_bWholeBlockOverwrite = wholeBlockOverwrite;
  m_lBlockWidth = image->GetBlockWidth();
  m_lBlockHeight = image->GetBlockHeight();
  m_lCursorX = x;
  m_lCursorY = y;
  m_lBytesPerPixel = image->GetBytesPerPixel();
  m_ulLineLength = static_cast<uint32_t>(length);
  m_written = {0, 0, 0, 0};
  m_covered = covered;
  m_sReleaseStatus = 0;
  const Orientation& o = kOrientations[orientation];
  m_lBlockStepX = o.blockStepX;
  m_lBlockStepY = o.blockStepY;
  m_lLineStepX = o.lineStepX;
  m_lLineStepY = o.lineStepY;
  m_lPixelStride = (m_lBlockStepX + m_lBlockStepY * m_lBlockWidth) * m_lBytesPerPixel;

  // Split the line into the part in its first block, full blocks and the part in its last block.
  const bool alongX = m_lBlockStepX != 0;
  const int32_t step = alongX ? m_lBlockStepX : m_lBlockStepY;
  const int32_t size = alongX ? m_lBlockWidth : m_lBlockHeight;
  const int32_t start = alongX ? x : y;
  const int32_t b0 = FloorDiv(start, size);
  const int32_t end = start + (length - 1) * step;
  const int32_t be = FloorDiv(end, size);
  if (step > 0) {
    m_lBlockCount = be - b0 + 1;
    m_lFirstCount = (b0 + 1) * size - start;
    m_lLastCount = end + 1 - size * be;
  } else {
    m_lBlockCount = b0 - be + 1;
    m_lFirstCount = start - b0 * size + 1;
    m_lLastCount = (be + 1) * size - end;
  }
  m_lMiddleCount = size;
  if (length <= m_lFirstCount) {
    m_lFirstCount = length;
    m_lMiddleCount = 0;
    m_lLastCount = 0;
  }
  return 0;
}

int16_t OrvZTccbPixelsIO::ReleaseAll() {
  int16_t status = 0;
  for (int32_t i = m_lHeld - 1; i >= 0; --i) {
    const int16_t released = m_pImage->ReleaseBlock(&m_handles.m_pData[i], m_bWrite);
    if (released != 0 && status == 0 && m_bWrite) status = released;
  }
  m_lHeld = 0;
  return status;
}

int16_t OrvZTccbPixelsIO::UnlockBlocks() {
  if (m_lHeld == 0) return kFailed;
  const int16_t status = ReleaseAll();
  if (status != 0 && m_sReleaseStatus == 0) m_sReleaseStatus = status;
  return 0;
}

int16_t OrvZTccbPixelsIO::LockBlocks(int32_t* firstOffset, int32_t* nextOffset) {
  if (m_lBlockCount < 1 || m_pImage == nullptr) return kFailed;
  const int32_t bx = FloorDiv(m_lCursorX, m_lBlockWidth);
  const int32_t by = FloorDiv(m_lCursorY, m_lBlockHeight);
  const int32_t px = m_lCursorX - bx * m_lBlockWidth;
  const int32_t py = m_lCursorY - by * m_lBlockHeight;
  const int32_t bpp = m_lBytesPerPixel;
  *firstOffset = (px + py * m_lBlockWidth) * bpp;
  if (m_lBlockStepX > 0) {
    *nextOffset = py * m_lBlockWidth * bpp;
  } else if (m_lBlockStepX < 0) {
    *nextOffset = ((py + 1) * m_lBlockWidth - 1) * bpp;
  } else if (m_lBlockStepY > 0) {
    *nextOffset = px * bpp;
  } else {
    *nextOffset = (px + (m_lBlockHeight - 1) * m_lBlockWidth) * bpp;
  }
  if (m_handles.m_pData != nullptr) {
    if (m_lHeld == m_lBlockCount && m_handles.m_pData[0].column == bx && m_handles.m_pData[0].row == by) return 0;
    UnlockBlocks();
  } else if (m_handles.Create(m_lBlockCount) == nullptr) {
    return kFailed;
  }
  int16_t status = 0;
  for (int32_t i = 0; i < m_lBlockCount; ++i) {
    const int32_t column = bx + i * m_lBlockStepX;
    const int32_t row = by + i * m_lBlockStepY;
    OrvZTccbPixelBlock& handle = m_handles.m_pData[i];
    if (m_bWrite) {
      const bool noCopy = m_bWholeBlockOverwrite && column >= m_covered.left && column < m_covered.right &&
                          row >= m_covered.top && row < m_covered.bottom;
      status = m_pImage->GetBlockForWrite(&handle, column, row, noCopy);
    } else {
      status = m_pImage->GetBlock(&handle, column, row);
    }
    if (status == 0 && handle.data == nullptr) status = ORVZ_TCCB_NO_DATA;
    if (status != 0) {
      // Give back what this line locked, unwritten; the accessor stops until it is opened again.
      for (int32_t k = m_lHeld - 1; k >= 0; --k) m_pImage->ReleaseBlock(&m_handles.m_pData[k], false);
      m_lHeld = 0;
      m_handles.DeleteFunc();
      m_lBlockCount = 0;
      return status;
    }
    m_lHeld = i + 1;
  }
  // A written block of an earlier line whose changes were lost is reported now.
  if (m_sReleaseStatus != 0) {
    status = m_sReleaseStatus;
    m_sReleaseStatus = 0;
    return status;
  }
  return 0;
}

int16_t OrvZTccbPixelsIO::ReadLine(void* buffer) {
  if (m_bWrite) return kFailed;
  int16_t status = 0;
  if (buffer != nullptr) {
    int32_t first = 0;
    int32_t next = 0;
    status = LockBlocks(&first, &next);
    if (status == 0) {
      auto* line = static_cast<uint8_t*>(buffer);
      const int32_t bpp = m_lBytesPerPixel;
      MovePixels<false>(line, m_handles.m_pData[0].data + first, m_lFirstCount, m_lPixelStride, bpp);
      line += static_cast<size_t>(m_lFirstCount) * bpp;
      for (int32_t i = 1; i < m_lBlockCount - 1; ++i) {
        MovePixels<false>(line, m_handles.m_pData[i].data + next, m_lMiddleCount, m_lPixelStride, bpp);
        line += static_cast<size_t>(m_lMiddleCount) * bpp;
      }
      if (m_lBlockCount > 1)
        MovePixels<false>(line, m_handles.m_pData[m_lBlockCount - 1].data + next, m_lLastCount, m_lPixelStride, bpp);
    }
  }
  m_lCursorX += m_lLineStepX;
  m_lCursorY += m_lLineStepY;
  return status;
}

int16_t OrvZTccbPixelsIO::WriteLine(const void* buffer) {
  if (!m_bWrite) return kFailed;
  int32_t first = 0;
  int32_t next = 0;
  const int16_t status = LockBlocks(&first, &next);
  if (status != 0) return status;
  const int32_t n = static_cast<int32_t>(m_ulLineLength);
  const int32_t xe = m_lCursorX + (n - 1) * m_lBlockStepX;
  const int32_t ye = m_lCursorY + (n - 1) * m_lBlockStepY;
  const _ORVZRECT box{std::min(m_lCursorX, xe), std::min(m_lCursorY, ye), std::max(m_lCursorX, xe) + 1,
                      std::max(m_lCursorY, ye) + 1};
  if (OrvZRectIsEmpty(m_written)) {
    m_written = box;
  } else {
    m_written = {std::min(m_written.left, box.left), std::min(m_written.top, box.top),
                 std::max(m_written.right, box.right), std::max(m_written.bottom, box.bottom)};
  }
  if (buffer != nullptr) {
    auto* line = static_cast<uint8_t*>(const_cast<void*>(buffer));
    const int32_t bpp = m_lBytesPerPixel;
    MovePixels<true>(line, m_handles.m_pData[0].data + first, m_lFirstCount, m_lPixelStride, bpp);
    line += static_cast<size_t>(m_lFirstCount) * bpp;
    for (int32_t i = 1; i < m_lBlockCount - 1; ++i) {
      MovePixels<true>(line, m_handles.m_pData[i].data + next, m_lMiddleCount, m_lPixelStride, bpp);
      line += static_cast<size_t>(m_lMiddleCount) * bpp;
    }
    if (m_lBlockCount > 1)
      MovePixels<true>(line, m_handles.m_pData[m_lBlockCount - 1].data + next, m_lLastCount, m_lPixelStride, bpp);
  }
  m_lCursorX += m_lLineStepX;
  m_lCursorY += m_lLineStepY;
  return 0;
}

int16_t OrvZTccbPixelsIO::Close(_ORVZRECT* written) {
  int16_t status = 0;
  if (m_pImage != nullptr) {
    status = ReleaseAll();
    if (status == 0) status = m_sReleaseStatus;
  }
  m_handles.DeleteFunc();
  m_lBlockCount = 0;
  if (m_bWrite && m_pImage != nullptr && !OrvZRectIsEmpty(m_written)) {
    m_pImage->AddUpdateRect(m_written);
    if (written != nullptr) *written = m_written;
  } else if (written != nullptr) {
    *written = {0, 0, 0, 0};
  }
  Reset();
  m_imageRef.SetContents(nullptr, 0);
  return status;
}

void OrvZTccbPixelsIO::Reset() {
  m_pImage = nullptr;
  m_lCursorX = m_lCursorY = 0;
  m_lBlockWidth = m_lBlockHeight = 0;
  m_ulLineLength = 0;
  m_lBlockCount = 0;
  m_lHeld = 0;
  m_lBlockStepX = m_lBlockStepY = 0;
  m_lBytesPerPixel = 0;
  m_lPixelStride = 0;
  m_lFirstCount = m_lMiddleCount = m_lLastCount = 0;
  m_lLineStepX = m_lLineStepY = 0;
  m_rect = {0, 0, 0, 0};
  m_bWrite = false;
  m_bWholeBlockOverwrite = true;
  m_written = {0, 0, 0, 0};
  m_covered = {0, 0, 0, 0};
  m_sReleaseStatus = 0;
}

void OrvZTccbPixelsIO::GetOrientedRect(_ORVZRECT* out, const _ORVZRECT& rect, int32_t orientation, bool toOrigin) {
  _ORVZRECT r = rect;
  if (toOrigin) r = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  if (orientation >= 5 && orientation <= 8) {
    const int32_t width = r.right - r.left;
    const int32_t height = r.bottom - r.top;
    r.right = r.left + height;
    r.bottom = r.top + width;
  }
  *out = r;
}

int16_t OrvZTccbPixelsIO::TransferImage(OrvZTccb* dest, OrvZTccb* source, int32_t orientation,
                                        const _ORVZRECT* sourceRect, bool toOrigin, bool orientOnRead) {
  if (dest == nullptr || source == nullptr) return kFailed;
  // A line of one pixel size cannot be stored as another.
  if (dest->GetBytesPerPixel() != source->GetBytesPerPixel()) return kFailed;
  _ORVZRECT s{};
  if (sourceRect != nullptr) {
    s = *sourceRect;
  } else {
    source->GetValidRect(&s);
  }
  _ORVZRECT d{};
  GetOrientedRect(&d, s, orientation, toOrigin);
  OrvZTccbPixelsIO reader;
  OrvZTccbPixelsIO writer;
  int16_t status = 0;
  if (orientOnRead) {
    status = reader.Open(source, orientation, false, &s, true);
    if (status == 0) status = writer.Open(dest, 1, true, &d, true);
  } else {
    if (OrvZRectIsEmpty(s)) return kFailed;
    status = reader.Open(source, 1, false, &s, true);
    if (status == 0) status = writer.Open(dest, orientation, true, &d, true);
  }
  if (status != 0) return status;
  OrvZBuffer<uint8_t> line;
  if (line.Create(static_cast<int32_t>(reader.GetLineLength()) * reader.GetBytesPerPixel()) == nullptr) {
    return kFailed;
  }
  const int32_t lines = orientOnRead ? d.bottom - d.top : s.bottom - s.top;
  for (int32_t i = 0; i < lines && status == 0; ++i) {
    status = reader.ReadLine(line.m_pData);
    if (status == 0) status = writer.WriteLine(line.m_pData);
  }
  reader.Close(nullptr);
  const int16_t closed = writer.Close(nullptr);
  return status != 0 ? status : closed;
}
