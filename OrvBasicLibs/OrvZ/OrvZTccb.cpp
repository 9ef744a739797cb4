#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccb.cpp";

std::atomic<int32_t> g_lNextId{0};

int32_t FloorDiv(int32_t value, int32_t divisor) {
  const int32_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

int32_t CeilDiv(int32_t value, int32_t divisor) { return -FloorDiv(-value, divisor); }

}  // namespace

#define ORVZ_IMAGE_LOCK OrvZSemaphoreXRecursiveLocker imageLocker(&m_imageLock, __LINE__, kFile)

OrvZTccb::OrvZTccb(OrvZTccbSection* section, int32_t creatorLine, const char* creatorFile)
    : m_pSection(section), m_lId(g_lNextId.fetch_add(1)), m_lCreatorLine(creatorLine) {
  if (creatorFile != nullptr && creatorFile[0] != '\0') m_creatorFile.assign(creatorFile);
}

OrvZTccb::~OrvZTccb() {
  if (m_pSection != nullptr && m_pSection->HasVirtualMemory()) {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    OrvZMemVirtual* memory = m_pSection->GetVirtualMemory();
    // Without ending locks: a block still locked through a shared copy keeps its bytes until its
    // holder releases it.
    for (const Row& row : m_rows) {
      for (int32_t handle : row.handles) {
        if (handle >= 0) memory->Free(handle, false);
      }
    }
    if (m_lFillHandle >= 0) memory->Free(m_lFillHandle, false);
  }
  m_pSection = nullptr;
  m_lFillHandle = -1;
}

bool OrvZTccb::OnFinalRelease() {
  OrvZTccbSection* section = nullptr;
  {
    ORVZ_IMAGE_LOCK;
    section = m_pSection;
  }
  if (section != nullptr) section->DeleteTccb(this);
  return false;
}

int16_t OrvZTccb::Create(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t fillHandle) {
  ORVZ_IMAGE_LOCK;
  m_rcUpdated = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  if (bytesPerPixel <= 0) return ORVZ_TCCB_FAILED;
  const int32_t blockBytes = m_pSection->GetBlockSize();
  const int32_t pixels = blockBytes / bytesPerPixel;
  const double k = std::ceil(std::log(std::sqrt(static_cast<double>(pixels))) / std::log(2.0) - 1e-10);
  m_lBytesPerPixel = bytesPerPixel;
  m_lBlockWidth = 1 << (static_cast<int32_t>(k) & 31);
  m_lBlockHeight = (blockBytes / m_lBlockWidth) / bytesPerPixel;
  if (fillHandle >= 0) {
    const int32_t shared = m_pSection->AddBlockRef(fillHandle);
    if (shared < 0) return static_cast<int16_t>(shared);
    m_lFillHandle = shared;
    return 0;
  }
  int32_t handle = 0;
  {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    handle = m_pSection->GetVirtualMemory()->Alloc();
  }
  if (handle < 0) return static_cast<int16_t>(handle);
  auto* data = static_cast<uint8_t*>(m_pSection->LockBlockWrite(handle, true));
  if (data == nullptr) {
    m_pSection->FreeBlock(handle);
    return ORVZ_TCCB_NO_DATA;
  }
  if (pattern == nullptr || patternLength <= 0) {
    std::memset(data, 0, static_cast<size_t>(blockBytes));
  } else {
    const auto* bytes = static_cast<const uint8_t*>(pattern);
    for (int32_t i = 0; i < blockBytes; ++i) data[i] = bytes[i % patternLength];
  }
  const int16_t status = m_pSection->ReleaseBlockWrite(&handle, data, true);
  m_lFillHandle = handle;
  return status;
}

void OrvZTccb::Release() {
  OrvZTccbSection* section = nullptr;
  {
    // Waits for image operations that are running on other threads.
    ORVZ_IMAGE_LOCK;
    section = m_pSection;
  }
  if (section != nullptr) section->DeleteTccb(this);
}

int32_t OrvZTccb::GetBlockIndex(int32_t column, int32_t row) {
  ORVZ_IMAGE_LOCK;
  const int32_t handle = GetTableEntry(column, row);
  return handle >= 0 ? handle : m_lFillHandle;
}

int16_t OrvZTccb::GetBlock(OrvZTccbPixelBlock* handle, int32_t column, int32_t row) {
  ORVZ_IMAGE_LOCK;
  handle->column = column;
  handle->row = row;
  handle->write = false;
  handle->fresh = false;
  int32_t index = m_lFillHandle;
  if (column != ORVZ_TCCB_FILL_POSITION || row != ORVZ_TCCB_FILL_POSITION) {
    const int32_t entry = GetTableEntry(column, row);
    if (entry >= 0) index = entry;
  }
  void* data = nullptr;
  {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    data = m_pSection->LockBlockRead(index);
    if (data != nullptr) ++m_lHandles;
  }
  if (data == nullptr) {
    handle->handle = -1;
    handle->data = nullptr;
    return ORVZ_TCCB_NO_DATA;
  }
  handle->handle = index;
  handle->data = static_cast<uint8_t*>(data);
  return 0;
}

int16_t OrvZTccb::GetBlockForWrite(OrvZTccbPixelBlock* handle, int32_t column, int32_t row, bool noCopy) {
  if (column == ORVZ_TCCB_FILL_POSITION && row == ORVZ_TCCB_FILL_POSITION) return ORVZ_TCCB_FAILED;
  ORVZ_IMAGE_LOCK;
  handle->column = column;
  handle->row = row;
  handle->write = true;
  int32_t index = GetTableEntry(column, row);
  handle->fresh = index < 0;
  if (index < 0) {
    index = m_pSection->AddBlockRef(m_lFillHandle);
    if (index < 0) {
      handle->handle = -1;
      handle->data = nullptr;
      return static_cast<int16_t>(index);
    }
  }
  void* data = nullptr;
  {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    data = m_pSection->LockBlockWrite(index, noCopy);
    if (data != nullptr) {
      ++m_lHandles;
    } else if (handle->fresh) {
      m_pSection->FreeBlock(index);
    }
  }
  if (data == nullptr) {
    handle->handle = -1;
    handle->data = nullptr;
    return ORVZ_TCCB_NO_DATA;
  }
  handle->handle = index;
  handle->data = static_cast<uint8_t*>(data);
  return 0;
}

int16_t OrvZTccb::ReleaseBlock(OrvZTccbPixelBlock* handle, bool modified) {
  if (handle->handle == -1 || handle->data == nullptr) return ORVZ_TCCB_NOT_LOCKED;
  int16_t status = 0;
  bool deleteNow = false;
  {
    ORVZ_IMAGE_LOCK;
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    if (!handle->write) {
      status = m_pSection->ReleaseBlock(handle->handle);
    } else {
      int32_t index = handle->handle;
      status = m_pSection->ReleaseBlockWrite(&index, handle->data, modified);
      bool kept = modified;
      if (status != 0) {
        // The changes cannot be kept: unlock without them.
        index = handle->handle;
        m_pSection->ReleaseBlockWrite(&index, handle->data, false);
        kept = false;
      }
      if (handle->fresh && !kept) m_pSection->FreeBlock(handle->handle);
      if (index != handle->handle) SetBlockIndex(handle->column, handle->row, index);
    }
    deleteNow = --m_lHandles == 0 && m_bDeletePending;
  }
  handle->handle = -1;
  handle->data = nullptr;
  // The image was deleted while this handle was held; it is no longer in any list.
  if (deleteNow) delete this;
  return status;
}

int16_t OrvZTccb::GetPixel(int32_t x, int32_t y, void* out) {
  OrvZTccbPixelBlock block;
  const int32_t column = FloorDiv(x, m_lBlockWidth);
  const int32_t row = FloorDiv(y, m_lBlockHeight);
  const int16_t status = GetBlock(&block, column, row);
  if (status != 0) return status;
  const int64_t offset =
      (static_cast<int64_t>(y - row * m_lBlockHeight) * m_lBlockWidth + (x - column * m_lBlockWidth)) *
      m_lBytesPerPixel;
  std::memcpy(out, block.data + offset, static_cast<size_t>(m_lBytesPerPixel));
  return ReleaseBlock(&block, false);
}

int16_t OrvZTccb::SetPixel(int32_t x, int32_t y, const void* in) {
  OrvZTccbPixelBlock block;
  const int32_t column = FloorDiv(x, m_lBlockWidth);
  const int32_t row = FloorDiv(y, m_lBlockHeight);
  const int16_t status = GetBlockForWrite(&block, column, row, false);
  if (status != 0) return status;
  const int64_t offset =
      (static_cast<int64_t>(y - row * m_lBlockHeight) * m_lBlockWidth + (x - column * m_lBlockWidth)) *
      m_lBytesPerPixel;
  uint8_t* pixel = block.data + offset;
  const auto* bytes = static_cast<const uint8_t*>(in);
  bool modified = false;
  for (int32_t i = 0; i < m_lBytesPerPixel; ++i) {
    if (pixel[i] != bytes[i]) {
      std::memcpy(pixel + i, bytes + i, static_cast<size_t>(m_lBytesPerPixel - i));
      modified = true;
      break;
    }
  }
  AddUpdateRect(x, y, x + 1, y + 1);
  return ReleaseBlock(&block, modified);
}

void OrvZTccb::AddUpdateRect(const _ORVZRECT& rect) { AddUpdateRect(rect.left, rect.top, rect.right, rect.bottom); }

void OrvZTccb::AddUpdateRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ORVZ_IMAGE_LOCK;
  m_rcUpdated.left = std::min(m_rcUpdated.left, left);
  m_rcUpdated.top = std::min(m_rcUpdated.top, top);
  m_rcUpdated.right = std::max(m_rcUpdated.right, right);
  m_rcUpdated.bottom = std::max(m_rcUpdated.bottom, bottom);
}

void OrvZTccb::GetValidRect(_ORVZRECT* out) {
  ORVZ_IMAGE_LOCK;
  if (m_rcUpdated.right >= m_rcUpdated.left && m_rcUpdated.bottom >= m_rcUpdated.top) {
    *out = m_rcUpdated;
  } else {
    *out = {0, 0, 0, 0};
  }
}

_ORVZRECT OrvZTccb::GetBlockRange(const _ORVZRECT& rect) const {
  return {FloorDiv(rect.left, m_lBlockWidth), FloorDiv(rect.top, m_lBlockHeight),
          FloorDiv(rect.right - 1, m_lBlockWidth) + 1, FloorDiv(rect.bottom - 1, m_lBlockHeight) + 1};
}

_ORVZRECT OrvZTccb::GetInnerBlockRange(const _ORVZRECT& rect) const {
  return {CeilDiv(rect.left, m_lBlockWidth), CeilDiv(rect.top, m_lBlockHeight), FloorDiv(rect.right, m_lBlockWidth),
          FloorDiv(rect.bottom, m_lBlockHeight)};
}

int16_t OrvZTccb::ReserveBlocks(int32_t blocks) {
  ORVZ_IMAGE_LOCK;
  return m_pSection->ReserveBlocks(blocks);
}

int16_t OrvZTccb::ReserveForRect(const _ORVZRECT& rect, int32_t bytesPerPixel) {
  ORVZ_IMAGE_LOCK;
  OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
  const int64_t bytes = static_cast<int64_t>(OrvZRectWidth(rect)) * OrvZRectHeight(rect) * bytesPerPixel;
  return m_pSection->ReserveBlocks(static_cast<int32_t>(bytes / m_pSection->GetBlockSize()));
}

// ---- Duplication ----

int16_t OrvZTccb::Dup(OrvZTccb* source) {
  m_lBytesPerPixel = source->m_lBytesPerPixel;
  m_lBlockWidth = source->m_lBlockWidth;
  m_lBlockHeight = source->m_lBlockHeight;
  m_rcUpdated = source->m_rcUpdated;
  const int32_t fill = m_pSection->AddBlockRef(source->m_lFillHandle);
  if (fill < 0) return static_cast<int16_t>(fill);
  m_lFillHandle = fill;
  OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
  try {
    return OrvZTccbBlock::Dup(*source, m_pSection->GetVirtualMemory());
  } catch (const std::exception&) {
    OrvZDebug::Assert(0, kFile, __LINE__, "an exception was thrown while copying the block table", true, 0, nullptr,
                      "OrvZTccb::Dup");
    return ORVZ_TCCB_FAILED;
  }
}

int16_t OrvZTccb::Dup(OrvZTccb* source, const _ORVZRECT& rect, bool clearMargins) {
  m_lBytesPerPixel = source->m_lBytesPerPixel;
  m_lBlockWidth = source->m_lBlockWidth;
  m_lBlockHeight = source->m_lBlockHeight;
  const _ORVZRECT& s = source->m_rcUpdated;
  m_rcUpdated = {std::max(s.left, rect.left), std::max(s.top, rect.top), std::min(s.right, rect.right),
                 std::min(s.bottom, rect.bottom)};
  if (m_rcUpdated.left >= m_rcUpdated.right || m_rcUpdated.top >= m_rcUpdated.bottom) m_rcUpdated = {0, 0, 0, 0};
  const int32_t fill = m_pSection->AddBlockRef(source->m_lFillHandle);
  if (fill < 0) return static_cast<int16_t>(fill);
  m_lFillHandle = fill;
  if (OrvZRectWidth(m_rcUpdated) < 1 || OrvZRectHeight(m_rcUpdated) < 1) {
    m_rcUpdated = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    return 0;
  }
  const _ORVZRECT range = GetBlockRange(rect);
  int16_t status = 0;
  {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_pSection->m_lock, __LINE__, kFile);
    try {
      status =
          OrvZTccbBlock::Dup(*source, m_pSection->GetVirtualMemory(), range.left, range.top, range.right, range.bottom);
    } catch (const std::exception&) {
      OrvZDebug::Assert(0, kFile, __LINE__, "an exception was thrown while copying the block table with Rect", true, 0,
                        nullptr, "OrvZTccb::Dup");
      return ORVZ_TCCB_FAILED;
    }
  }
  if (clearMargins && status == 0) status = ClearMargins(rect);
  return status;
}

int16_t OrvZTccb::ClearMargins(const _ORVZRECT& rect) {
  const _ORVZRECT range = GetBlockRange(rect);
  OrvZTccbPixelBlock fill;
  if (GetBlock(&fill, ORVZ_TCCB_FILL_POSITION, ORVZ_TCCB_FILL_POSITION) != 0) return ORVZ_TCCB_FAILED;
  const int64_t lineBytes = static_cast<int64_t>(m_lBlockWidth) * m_lBytesPerPixel;
  // Resets the parts [offset, offset + length) of one block, writing only from the first
  // differing byte of each part.
  auto clear = [&](int32_t column, int32_t row, auto&& forEachPart) -> int16_t {
    OrvZTccbPixelBlock block;
    int16_t status = GetBlockForWrite(&block, column, row, false);
    if (status != 0) return status;
    bool modified = false;
    forEachPart([&](int64_t offset, int64_t length) {
      for (int64_t i = 0; i < length; ++i) {
        if (block.data[offset + i] != fill.data[offset + i]) {
          std::memcpy(block.data + offset + i, fill.data + offset + i, static_cast<size_t>(length - i));
          modified = true;
          break;
        }
      }
    });
    return ReleaseBlock(&block, modified);
  };
  int16_t status = 0;
  const int32_t top = rect.top - range.top * m_lBlockHeight;
  const int32_t bottom = range.bottom * m_lBlockHeight - rect.bottom;
  const int32_t left = rect.left - range.left * m_lBlockWidth;
  const int32_t right = range.right * m_lBlockWidth - rect.right;
  for (int32_t c = range.left; status == 0 && top > 0 && c < range.right; ++c) {
    status = clear(c, range.top, [&](auto&& part) { part(0, top * lineBytes); });
  }
  for (int32_t c = range.left; status == 0 && bottom > 0 && c < range.right; ++c) {
    status = clear(c, range.bottom - 1,
                   [&](auto&& part) { part((m_lBlockHeight - bottom) * lineBytes, bottom * lineBytes); });
  }
  for (int32_t r = range.top; status == 0 && left > 0 && r < range.bottom; ++r) {
    status = clear(range.left, r, [&](auto&& part) {
      for (int32_t y = 0; y < m_lBlockHeight; ++y) part(y * lineBytes, static_cast<int64_t>(left) * m_lBytesPerPixel);
    });
  }
  for (int32_t r = range.top; status == 0 && right > 0 && r < range.bottom; ++r) {
    status = clear(range.right - 1, r, [&](auto&& part) {
      for (int32_t y = 0; y < m_lBlockHeight; ++y) {
        part(y * lineBytes + static_cast<int64_t>(m_lBlockWidth - right) * m_lBytesPerPixel,
             static_cast<int64_t>(right) * m_lBytesPerPixel);
      }
    });
  }
  ReleaseBlock(&fill, false);
  return status;
}

namespace {

// Names a copy after its source: empty when the source's name is empty.
void NameCopy(OrvZTccb* copy, const OrvZString& sourceName, const char* format) {
  const OrvZString name(sourceName);
  if (name.GetLength() > 0) copy->m_name.Format(format, name.GetString());
}

}  // namespace

OrvZTccb* OrvZTccb::DupWithManager(int32_t position, int32_t creatorLine, const char* creatorFile) {
  ORVZ_IMAGE_LOCK;
  OrvZTccb* copy = m_pSection->DupTccb(this, position, creatorLine, creatorFile);
  if (copy != nullptr) NameCopy(copy, m_name, "%s-Dup");
  return copy;
}

OrvZTccb* OrvZTccb::DupRect(const _ORVZRECT& rect, int32_t position, int32_t creatorLine, const char* creatorFile) {
  ORVZ_IMAGE_LOCK;
  OrvZTccb* copy = m_pSection->DupTccbRect(rect, this, false, position, creatorLine, creatorFile);
  if (copy != nullptr) NameCopy(copy, m_name, "%s-DupRct");
  return copy;
}

OrvZTccb* OrvZTccb::DupWithoutCopy(const _ORVZRECT& rect, int32_t position, int32_t creatorLine,
                                   const char* creatorFile, OrvZTccb* otherSource) {
  ORVZ_IMAGE_LOCK;
  OrvZTccb* copy = m_pSection->DupTccbRect(rect, otherSource != nullptr ? otherSource : this, true, position,
                                           creatorLine, creatorFile);
  if (copy != nullptr) NameCopy(copy, m_name, "%s-DupWco");
  return copy;
}

OrvZTccb* OrvZTccb::DupCompatible(int32_t position, int32_t creatorLine, const char* creatorFile) {
  ORVZ_IMAGE_LOCK;
  OrvZTccb* copy = m_pSection->DupTccbRect({0, 0, 0, 0}, this, false, position, creatorLine, creatorFile);
  if (copy != nullptr) NameCopy(copy, m_name, "%s-Cct");
  return copy;
}

int16_t OrvZTccb::Optimize(const _ORVZRECT* rect, bool includePagedOut, OrvZMemVirtualRemap* remap) {
  ORVZ_IMAGE_LOCK;
  return m_pSection->Optimize(this, nullptr, rect, true, includePagedOut, nullptr, remap);
}
