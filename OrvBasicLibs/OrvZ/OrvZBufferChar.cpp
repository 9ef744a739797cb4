#include "OrvBasicLibs/OrvZ/OrvZBufferChar.h"

#include <cstring>
#include <utility>

namespace {

int32_t TextLength(const char* text) {
  if (text == nullptr) return 0;
  const size_t n = std::strlen(text);
  return n > 0x7FFFFFFE ? -1 : static_cast<int32_t>(n);
}

}  // namespace

int32_t OrvZBufferChar::RoundUp(int64_t bytes) const {
  const int64_t step = m_ulGrowStep == 0 ? 1 : static_cast<int64_t>(m_ulGrowStep);
  const int64_t rounded = (bytes + step - 1) / step * step;
  return rounded > 0x7FFFFFFF ? 0 : static_cast<int32_t>(rounded);
}

bool OrvZBufferChar::Replace(int32_t size, const char* head, int32_t keep, const char* tail, int32_t tailLength) {
  if (size <= 0) return false;
  OrvZBuffer<char> grown;
  grown.m_lRetryCount = OrvZBufferDefaultRetryCount;
  char* block = grown.Alloc(size, true);
  if (block == nullptr) return false;
  if (keep > 0) std::memcpy(block, head, static_cast<size_t>(keep));
  if (tailLength > 0) std::memcpy(block + keep, tail, static_cast<size_t>(tailLength));
  block[keep + tailLength] = '\0';
  // The old block goes with `grown`, after the pieces were copied out of it; it is released only
  // when this buffer owned it.
  std::swap(m_pData, grown.m_pData);
  std::swap(m_lCount, grown.m_lCount);
  std::swap(m_bOwned, grown.m_bOwned);
  m_lUsedCount = -1;
  m_lRetryCount = OrvZBufferDefaultRetryCount;
  if (m_ppPointer != nullptr) *m_ppPointer = m_pData;
  return true;
}

OrvZBufferChar& OrvZBufferChar::Set(const char* text) {
  const int32_t length = TextLength(text);
  if (length >= 0 && Replace(RoundUp(int64_t{length} + 1), nullptr, 0, text, length)) {
    m_lTextLength = length;
    return *this;
  }
  // Out of memory: the old text is not what the caller asked for either, so none is kept.
  if (m_bOwned) DeleteFunc();
  Emptied();
  m_lTextLength = 0;
  return *this;
}

OrvZBufferChar& OrvZBufferChar::Append(const char* text) {
  const int32_t length = TextLength(text);
  if (length <= 0) return *this;
  const int64_t needed = int64_t{m_lTextLength} + length + 1;
  if (m_pData != nullptr && needed <= UsedOrCount()) {
    std::memmove(m_pData + m_lTextLength, text, static_cast<size_t>(length));
    m_lTextLength += length;
    m_pData[m_lTextLength] = '\0';
    return *this;
  }
  if (needed > 0x7FFFFFFF) return *this;
  // On a shortage the piece is dropped and the text held so far stays.
  if (Replace(RoundUp(needed), m_pData, m_lTextLength, text, length)) m_lTextLength += length;
  return *this;
}

const char* OrvZBufferChar::Get() const {
  if (m_lTextLength <= 0 || m_pData == nullptr) return "";
  return m_pData;
}
