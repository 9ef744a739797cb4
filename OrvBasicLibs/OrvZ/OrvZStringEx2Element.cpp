#include "OrvBasicLibs/OrvZ/OrvZStringEx2Element.h"

#include "platform/Memory.h"

#include <cstring>
#include <limits>

namespace {

using Bytes = OrvZBufferAligned<char, 128>;

constexpr int64_t kMaxCapacity = std::numeric_limits<int32_t>::max();

// Moves the storage of `from` into `to`, whose own storage is released first. A heap block changes
// hands as it is (it stays counted once in the buffer statistics and is released by `to`); bytes in
// the inline storage are copied into `to`'s inline storage. Answers false only when `to` could not
// take inline bytes, which a buffer that has never held a heap block always can.
bool TakeStorage(Bytes& to, Bytes& from) {
  if (from.m_pAligned != nullptr) {
    if (to.m_bOwned) to.DeleteFunc();
    to.m_pAligned = from.m_pAligned;
    to.m_pData = from.m_pData;
    to.m_lCount = from.m_lCount;
    to.m_ulAlignment = from.m_ulAlignment;
    to.m_bOwned = true;
    to.m_lUsedCount = -1;
    from.m_pAligned = nullptr;
    from.m_pData = nullptr;
    from.m_lCount = 0;
    return true;
  }
  const int32_t count = from.m_lCount;
  char* data = to.Alloc(count, true);
  if (data == nullptr) return false;
  std::memcpy(data, from.m_pData, static_cast<size_t>(count));
  return true;
}

}  // namespace

OrvZStringEx2Element::OrvZStringEx2Element() = default;

OrvZStringEx2Element::~OrvZStringEx2Element() = default;

void* OrvZStringEx2Element::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZStringEx2Element::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZStringEx2Element* OrvZStringEx2Element::Create(const char* bytes, uint32_t length, int64_t capacity,
                                                   uint32_t growthUnit) {
  if (capacity < static_cast<int64_t>(length) + 1 || capacity > kMaxCapacity) return nullptr;
  OrvZStringEx2Element* element = new OrvZStringEx2Element;
  if (element == nullptr) return nullptr;
  element->m_ulGrowthUnit = growthUnit;
  char* data = element->m_buffer.Alloc(static_cast<int32_t>(capacity), true);
  if (data == nullptr) {
    delete element;
    return nullptr;
  }
  if (length > 0) std::memcpy(data, bytes, length);
  data[length] = '\0';
  element->m_ulUsedLength = length;
  return element;
}

int64_t OrvZStringEx2Element::CapacityFor(int64_t length, uint32_t unit) {
  if (length < 0) return -1;
  const int64_t step = unit != 0 ? unit : 1;
  const int64_t capacity = (length + 1 + step - 1) / step * step;
  return capacity <= kMaxCapacity ? capacity : -1;
}

int64_t OrvZStringEx2Element::CapacityWithRoomFor(int64_t length) const {
  if (length < 0) return -1;
  return GetCapacity() >= length + 1 ? GetCapacity() : CapacityFor(length, m_ulGrowthUnit);
}

int16_t OrvZStringEx2Element::Rebuild(int64_t capacity, const char* head, uint32_t headLength, const char* tail,
                                      uint32_t tailLength) {
  const int64_t needed = static_cast<int64_t>(headLength) + tailLength + 1;
  if (capacity < needed || capacity > kMaxCapacity) return -1;
  Bytes fresh;
  char* data = fresh.Alloc(static_cast<int32_t>(capacity), true);
  if (data == nullptr) return -1;
  if (headLength > 0) std::memcpy(data, head, headLength);
  if (tailLength > 0) std::memcpy(data + headLength, tail, tailLength);
  data[headLength + tailLength] = '\0';
  if (!TakeStorage(m_buffer, fresh)) return -1;
  m_ulUsedLength = headLength + tailLength;
  return 0;
}

int16_t OrvZStringEx2Element::MakeRoom(int64_t length, bool keep) {
  if (length < 0) return -1;
  if (GetCapacity() >= length + 1) {
    if (!keep) {
      m_buffer.m_pData[0] = '\0';
      m_ulUsedLength = 0;
    }
    return 0;
  }
  const int64_t capacity = CapacityFor(length, m_ulGrowthUnit);
  if (capacity < 0) return -1;
  const bool hasText = keep && m_buffer.m_pData != nullptr;
  return Rebuild(capacity, hasText ? m_buffer.m_pData : nullptr, hasText ? m_ulUsedLength : 0, nullptr, 0);
}

int16_t OrvZStringEx2Element::Assign(const char* text, int32_t length) {
  if (text == nullptr) length = 0;
  const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  if (size > static_cast<size_t>(kMaxCapacity - 1)) return -1;
  const uint32_t n = static_cast<uint32_t>(size);
  if (GetCapacity() < static_cast<int64_t>(n) + 1) {
    const int64_t capacity = CapacityFor(n, m_ulGrowthUnit);
    if (capacity < 0) return -1;
    return Rebuild(capacity, text, n, nullptr, 0);
  }
  // The text may lie in this very buffer (a piece of the element's own text).
  if (n > 0) std::memmove(m_buffer.m_pData, text, n);
  m_buffer.m_pData[n] = '\0';
  m_ulUsedLength = n;
  return 0;
}

int16_t OrvZStringEx2Element::Append(const char* text) {
  if (text == nullptr) return 0;
  const size_t n = std::strlen(text);
  const int64_t needed = static_cast<int64_t>(m_ulUsedLength) + static_cast<int64_t>(n) + 1;
  if (needed > kMaxCapacity) return -1;
  if (GetCapacity() >= needed) {
    // Appending the element's own text reads bytes in front of those it writes.
    std::memmove(m_buffer.m_pData + m_ulUsedLength, text, n);
    m_ulUsedLength += static_cast<uint32_t>(n);
    m_buffer.m_pData[m_ulUsedLength] = '\0';
    return 0;
  }
  const int64_t capacity = CapacityFor(needed - 1, m_ulGrowthUnit);
  if (capacity < 0) return -1;
  const bool hasText = m_buffer.m_pData != nullptr;
  return Rebuild(capacity, hasText ? m_buffer.m_pData : nullptr, hasText ? m_ulUsedLength : 0, text,
                 static_cast<uint32_t>(n));
}
