#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccbSequential.cpp";
constexpr int16_t kNoMemory = -10003;

int32_t FloorDiv(int32_t value, int32_t divisor) {
  const int32_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

}  // namespace

OrvZTccbSequential* OrvZTccb::CreateSequential(OrvZTccb* image, const _ORVZRECT& rect, bool write, uint8_t flushMode,
                                               bool mergeAlways, int32_t combine, const uint8_t* constant,
                                               OrvZPixelCombineObject* object) {
  if (image == nullptr || OrvZRectIsEmpty(rect)) return nullptr;
  if (write) image->ReserveForRect(rect, image->GetBytesPerPixel());
  return new OrvZTccbSequential(image, rect, write, flushMode, mergeAlways, combine, constant, object);
}

int16_t OrvZTccb::DeleteSequential(OrvZTccbSequential* accessor) {
  if (accessor == nullptr) return 0;
  const int16_t status = accessor->Finish();
  delete accessor;
  return status;
}

void* OrvZTccbSequential::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZTccbSequential::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZTccbSequential::OrvZTccbSequential(OrvZTccb* image, const _ORVZRECT& rect, bool write, uint8_t flushMode,
                                       bool mergeAlways, int32_t combine, const uint8_t* constant,
                                       OrvZPixelCombineObject* object)
    : m_pImage(image),
      m_rect(rect),
      m_bWrite(write),
      m_flushMode(flushMode),
      m_bMergeAlways(mergeAlways),
      m_lCombine(combine),
      m_pObject(object),
      m_lBlockWidth(image->GetBlockWidth()),
      m_lBlockHeight(image->GetBlockHeight()),
      m_lWidth(rect.right - rect.left),
      m_lBytesPerPixel(image->GetBytesPerPixel()) {
  const _ORVZRECT range = image->GetBlockRange(rect);
  m_lColumn0 = range.left;
  m_lRow0 = range.top;
  m_lColumn1 = range.right;
  m_lRow1 = range.bottom;
  m_lBandWidth = (m_lColumn1 - m_lColumn0) * m_lBlockWidth;
  m_lXOffset = rect.left - m_lColumn0 * m_lBlockWidth;
  if (constant != nullptr) std::memcpy(m_constant, constant, sizeof m_constant);
}

OrvZTccbSequential::~OrvZTccbSequential() {
  const int16_t status = Finish();
  OrvZDebug::Assert(status == 0, kFile, __LINE__, "the last band could not be stored", true, 0, nullptr,
                    "OrvZTccbSequential::~OrvZTccbSequential");
}

bool OrvZTccbSequential::AllocBand() {
  const int64_t bytes = static_cast<int64_t>(m_lBandWidth) * m_lBytesPerPixel * m_lBlockHeight;
  if (bytes <= 0 || bytes > INT32_MAX) return false;
  return m_band.Create(static_cast<int32_t>(bytes), true, 0) != nullptr;
}

uint8_t* OrvZTccbSequential::GetReadLine() {
  if (m_bWrite) return nullptr;
  if (m_band.m_pData == nullptr && !AllocBand()) return nullptr;
  const int32_t y = m_rect.top + m_lLineCount;
  if (!m_bBandLoaded || y >= m_lBandStart + m_lBlockHeight) {
    if (LoadBand() != 0) return nullptr;
  }
  ++m_lLineCount;
  return m_band.m_pData + (static_cast<int64_t>(y - m_lBandStart) * m_lBandWidth + m_lXOffset) * m_lBytesPerPixel;
}

int16_t OrvZTccbSequential::LoadBand() {
  const int32_t row = FloorDiv(m_rect.top + m_lLineCount, m_lBlockHeight);
  m_lBandStart = row * m_lBlockHeight;
  // A band that failed half-way is loaded again by the next call, never handed out.
  m_bBandLoaded = false;
  const size_t blockLine = static_cast<size_t>(m_lBlockWidth) * m_lBytesPerPixel;
  const size_t bandLine = static_cast<size_t>(m_lBandWidth) * m_lBytesPerPixel;
  for (int32_t column = m_lColumn0; column < m_lColumn1; ++column) {
    OrvZTccbPixelBlock block;
    int16_t status = m_pImage->GetBlock(&block, column, row);
    if (status != 0 || block.data == nullptr) {
      if (block.handle != -1) m_pImage->ReleaseBlock(&block, false);
      return status != 0 ? status : ORVZ_TCCB_NO_DATA;
    }
    uint8_t* to = m_band.m_pData + static_cast<size_t>(column - m_lColumn0) * blockLine;
    for (int32_t line = 0; line < m_lBlockHeight; ++line)
      std::memcpy(to + line * bandLine, block.data + line * blockLine, blockLine);
    status = m_pImage->ReleaseBlock(&block, false);
    if (status != 0) return status;
  }
  m_bBandLoaded = true;
  return 0;
}

int16_t OrvZTccbSequential::SetWriteLine(const void* line) {
  if (!m_bWrite) return ORVZ_TCCB_WRONG_MODE;
  if (m_band.m_pData == nullptr) {
    if (!AllocBand()) return kNoMemory;
    m_lBandStart = FloorDiv(m_rect.top, m_lBlockHeight) * m_lBlockHeight;
  }
  const int32_t y = m_rect.top + m_lLineCount;
  m_pImage->AddUpdateRect(m_rect.left, y, m_rect.right, y + 1);
  if (y >= m_lBandStart + m_lBlockHeight) {
    const int16_t status = FlushBand();
    if (status != 0) return status;
  }
  ++m_lLineCount;
  if (line != nullptr) {
    std::memcpy(
        m_band.m_pData + (static_cast<int64_t>(y - m_lBandStart) * m_lBandWidth + m_lXOffset) * m_lBytesPerPixel, line,
        static_cast<size_t>(GetLineBytes()));
  }
  return 0;
}

int16_t OrvZTccbSequential::FlushBand() {
  const int32_t first = std::max(0, m_rect.top - m_lBandStart);
  const int32_t end = std::min(m_rect.top + m_lLineCount - m_lBandStart, m_lBlockHeight);
  const int32_t row = m_lBandStart / m_lBlockHeight;
  int16_t status = 0;
  if (end > first) {
    m_pImage->ReserveBlocks(m_lColumn1 - m_lColumn0);
    const size_t blockLine = static_cast<size_t>(m_lBlockWidth) * m_lBytesPerPixel;
    const size_t bandLine = static_cast<size_t>(m_lBandWidth) * m_lBytesPerPixel;
    for (int32_t column = m_lColumn0; column < m_lColumn1 && status == 0; ++column) {
      const int32_t x0 = column == m_lColumn0 ? m_lXOffset : 0;
      int32_t n = m_rect.right - column * m_lBlockWidth - x0;
      if (n <= 0) break;
      n = std::min(n, m_lBlockWidth - x0);
      const uint8_t* from = m_band.m_pData + static_cast<size_t>(column - m_lColumn0) * blockLine;
      OrvZTccbPixelBlock block;
      bool modified = false;
      const bool whole =
          n == m_lBlockWidth && end - first == m_lBlockHeight && !m_bMergeAlways && m_lCombine == kOrvZCombineCopy;
      status = m_pImage->GetBlockForWrite(&block, column, row, whole);
      if (status != 0 || block.data == nullptr) {
        if (block.handle != -1) m_pImage->ReleaseBlock(&block, false);
        if (status == 0) status = ORVZ_TCCB_NOT_LOCKED;
        break;
      }
      if (whole) {
        for (int32_t line = 0; line < m_lBlockHeight; ++line)
          std::memcpy(block.data + line * blockLine, from + line * bandLine, blockLine);
        modified = true;
      } else {
        const size_t skip = static_cast<size_t>(x0) * m_lBytesPerPixel;
        for (int32_t line = first; line < end; ++line) {
          if (OrvZTccbCombinePixels(block.data + line * blockLine + skip, from + line * bandLine + skip, n, m_lCombine,
                                    m_lBytesPerPixel, m_constant, m_pObject))
            modified = true;
        }
      }
      status = m_pImage->ReleaseBlock(&block, modified);
    }
  }
  m_lBandStart += m_lBlockHeight;
  if (status == 0 && end > first && (m_flushMode == 1 || m_flushMode == 2)) {
    const _ORVZRECT area{m_lColumn0 * m_lBlockWidth, row * m_lBlockHeight, m_lColumn1 * m_lBlockWidth,
                         (row + 1) * m_lBlockHeight};
    status = m_pImage->Optimize(&area, m_flushMode == 2, nullptr);
  }
  return status;
}

int16_t OrvZTccbSequential::Finish() {
  if (m_bFinished) return 0;
  m_bFinished = true;
  int16_t status = 0;
  if (m_bWrite && m_band.m_pData != nullptr) {
    status = FlushBand();
    if (m_flushMode == 1 || m_flushMode == 2) {
      const int16_t merged = m_pImage->Optimize(&m_rect, m_flushMode == 2, nullptr);
      if (status == 0) status = merged;
    }
  }
  m_band.DeleteFunc();
  return status;
}
