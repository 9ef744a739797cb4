// A two-dimensional array of T as a shared, cacheable object: `height` row buffers of `width`
// elements each. Element (x, y) is m_rows.m_pData[y].m_pData[x].
//
// Rows are separate buffers rather than one block, so that a large table needs no single block of
// its whole size and rows can be copied and released one by one. The key identifies the contents
// in a cache manager (owners set it after computing the contents; Create clears it); the user value
// is the owner's own.
//
// No lock of its own beyond the shared-object part: holders and the cache manager take that lock
// when they share or hand out the object.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer2DBase.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"

#include <cstdint>

template <class T, class B = OrvZBuffer<T>>
class OrvZBuffer2D : public OrvZBuffer2DBase {
 public:
  OrvZBuffer2D() = default;

  // A new, unshared object (fresh reference count and lock) with copies of the rows, the sizes, the
  // user value and the key. Rows by the rows' used-count rule, each row by its own; a row that
  // cannot be allocated stays empty.
  OrvZBuffer2D(const OrvZBuffer2D& other)
      : OrvZBuffer2DBase(other),
        m_lWidth(other.m_lWidth),
        m_lHeight(other.m_lHeight),
        m_rows(other.m_rows),
        m_llUserValue(other.m_llUserValue),
        m_key(other.m_key) {
    LimitHeightToRows();
  }

  // Rows, sizes, user value and key from the other buffer; reference count and lock stay. A row
  // that cannot be allocated stays empty.
  OrvZBuffer2D& operator=(const OrvZBuffer2D& other) {
    if (this != &other) {
      m_rows = other.m_rows;
      m_lWidth = other.m_lWidth;
      m_lHeight = other.m_lHeight;
      m_llUserValue = other.m_llUserValue;
      LimitHeightToRows();
    }
    m_key = other.m_key;
    return *this;
  }

  ~OrvZBuffer2D() override {
    m_rows.DeleteFunc();
    m_lWidth = 0;
    m_lHeight = 0;
    m_key.m_key1.m_ulKey = 0;
    m_key.m_key2.m_ulKey = 0;
  }

  // Replaces the contents by `height` rows of `width` uninitialised elements: 0, or -1 when a size
  // is not positive or memory is short, which leaves the buffer empty (width and height 0). The key
  // is cleared in both cases, the user value on success.
  int16_t Create(int32_t width, int32_t height) {
    Release();
    if (m_rows.Create(height, true) == nullptr) return -1;
    for (int32_t y = 0; y < height; ++y) {
      if (m_rows.m_pData[y].Create(width, true) == nullptr) {
        Release();
        return -1;
      }
    }
    m_lWidth = width;
    m_lHeight = height;
    m_llUserValue = 0;
    return 0;
  }

  int32_t m_lWidth = 0;   // elements per row
  int32_t m_lHeight = 0;  // number of rows
  OrvZBuffer<B> m_rows;   // m_lHeight row buffers
  int64_t m_llUserValue = 0;
  OrvZCacheManKey m_key;  // both halves 0 until the owner sets it

 private:
  void Release() {
    m_rows.DeleteFunc();
    m_lWidth = 0;
    m_lHeight = 0;
    m_key.m_key1.m_ulKey = 0;
    m_key.m_key2.m_ulKey = 0;
  }

  // A copy holds only the rows the source counts as used (or none, when memory was short). Its
  // height must not claim more rows than it holds: every reader walks rows 0 to height - 1.
  void LimitHeightToRows() {
    if (m_lHeight > m_rows.m_lCount) m_lHeight = m_rows.m_lCount;
  }
};
