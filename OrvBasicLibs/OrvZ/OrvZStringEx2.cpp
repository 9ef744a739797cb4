#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include "platform/CFormat.h"

#include <algorithm>
#include <cstring>

namespace {

using Element = OrvZStringEx2Element;

constexpr uint32_t kElementSize = sizeof(Element);

}  // namespace

OrvZStringEx2::OrvZStringEx2() {
  Element* element =
      Element::Create(nullptr, 0, Element::CapacityFor(0, OrvZStringEx2GrowthUnit), OrvZStringEx2GrowthUnit);
  // Without memory the string has no element; it reads as the empty text and its first change
  // tries again.
  if (element != nullptr) m_current.SetContents(element, kElementSize);
}

OrvZStringEx2::OrvZStringEx2(NoElementTag) {}

OrvZStringEx2::OrvZStringEx2(const OrvZStringEx2& other) : OrvZObjContents(other), m_current(other.m_current) {}

OrvZStringEx2::~OrvZStringEx2() = default;

OrvZStringEx2& OrvZStringEx2::operator=(const OrvZStringEx2& other) {
  m_current = other.m_current;
  return *this;
}

OrvZStringEx2& OrvZStringEx2::operator=(const char* text) {
  if (text == nullptr) text = "";
  OrvZObjAccessor access(&m_current, false);
  Element* element = access.Get<Element>();
  if (element != nullptr && element->GetRefCount() <= 1) {
    element->Assign(text, -1);
    return *this;
  }
  // The shared element stays with its other holders (and the kept read-outs); the text may even
  // lie in it, so the new element is filled before the old one is let go.
  const size_t length = std::strlen(text);
  const int64_t capacity = Element::CapacityFor(static_cast<int64_t>(length), OrvZStringEx2GrowthUnit);
  if (capacity < 0) return *this;
  Element* fresh = Element::Create(text, static_cast<uint32_t>(length), capacity, OrvZStringEx2GrowthUnit);
  if (fresh != nullptr) access.ReplaceContents(fresh, kElementSize);
  return *this;
}

const char* OrvZStringEx2::GetString() const {
  // The kept containers change only under the current container's lock, so the element whose
  // bytes are returned is the one kept A holds, whatever other threads do to the string next. The
  // container's lock alone keeps writers of this string out; the element's lock is not held, as
  // moving the kept elements takes the locks of other elements, which another string's read-out
  // may take in the opposite order.
  OrvZObjAccessor access(&m_current, false, true, false);
  Element* element = access.Get<Element>();
  if (element == nullptr) return "";
  if (m_keptA.m_pContents.load(std::memory_order_relaxed) != element) {
    m_keptB = m_keptA;
    m_keptA = m_current;
  }
  return element->GetText();
}

int32_t OrvZStringEx2::GetLength() const {
  OrvZObjAccessor access(&m_current, false);
  const Element* element = access.Get<Element>();
  return element != nullptr ? static_cast<int32_t>(element->m_ulUsedLength) : 0;
}

char* OrvZStringEx2::GetBuffer(int32_t minimum) {
  if (minimum < 0) return nullptr;
  OrvZObjAccessor access(&m_current, false);
  const Element* element = access.Get<Element>();
  const int64_t wanted = static_cast<int64_t>(minimum) + 1;
  const int64_t capacity = element != nullptr ? std::max<int64_t>(wanted, element->GetCapacity())
                                              : std::max<int64_t>(wanted, OrvZStringEx2GrowthUnit);
  Element* work = element != nullptr
                      ? Element::Create(element->GetText(), element->m_ulUsedLength, capacity, element->m_ulGrowthUnit)
                      : Element::Create(nullptr, 0, capacity, OrvZStringEx2GrowthUnit);
  if (work == nullptr) return nullptr;
  m_work.SetContents(work, kElementSize);
  return work->m_buffer.m_pData;
}

void OrvZStringEx2::ReleaseBuffer(int32_t length) {
  // Current before work, as in GetBuffer.
  OrvZObjAccessor current(&m_current, false);
  OrvZObjAccessor work(&m_work, false);
  Element* element = work.Get<Element>();
  if (element == nullptr || element->m_buffer.m_pData == nullptr) return;
  char* data = element->m_buffer.m_pData;
  const int32_t last = element->GetCapacity() - 1;  // the last byte that can hold the terminator
  if (length < 0) {
    length = static_cast<int32_t>(strnlen(data, static_cast<size_t>(last)));
  } else if (length > last) {
    // The caller wrote no more than the buffer holds; a larger length would put the terminator
    // behind it.
    length = last;
  }
  data[length] = '\0';
  element->m_ulUsedLength = static_cast<uint32_t>(length);
  current.ReplaceContents(element, kElementSize);
  work.ReplaceContents(nullptr, 0);
}

OrvZStringEx2& OrvZStringEx2::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Compose(false, format, args);
  va_end(args);
  return *this;
}

void OrvZStringEx2::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Compose(true, format, args);
  va_end(args);
}

void OrvZStringEx2::Compose(bool append, const char* format, va_list args) {
  if (format == nullptr) return;
  // Measured first, so that the text is produced whole into a buffer made for it.
  va_list measure;
  va_copy(measure, args);
  const int length = platform::VFormatC(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) return;

  OrvZObjAccessor access(&m_current, false);
  Element* element = access.Get<Element>();
  const uint32_t kept = append && element != nullptr ? element->m_ulUsedLength : 0;
  const int64_t total = static_cast<int64_t>(kept) + length;
  Element* target = element;
  bool fresh = false;
  if (element != nullptr && element->GetRefCount() <= 1) {
    if (element->MakeRoom(total, append) != 0) return;
  } else {
    // A shared element stays with its other holders: a private copy of the text when appending,
    // a new empty element otherwise.
    const int64_t capacity = append && element != nullptr ? element->CapacityWithRoomFor(total)
                                                          : Element::CapacityFor(total, OrvZStringEx2GrowthUnit);
    const uint32_t unit = append && element != nullptr ? element->m_ulGrowthUnit : OrvZStringEx2GrowthUnit;
    target = Element::Create(kept > 0 ? element->GetText() : nullptr, kept, capacity, unit);
    if (target == nullptr) return;
    fresh = true;
  }
  char* data = target->m_buffer.m_pData + kept;
  const size_t room = static_cast<size_t>(target->GetCapacity()) - kept;
  const int written = platform::VFormatC(data, room, format, args);
  // The second pass cannot write more than the room; should it differ from the first at all, the
  // text ends where it stopped.
  const size_t added = written < 0 ? 0 : std::min(static_cast<size_t>(written), room - 1);
  data[added] = '\0';
  target->m_ulUsedLength = kept + static_cast<uint32_t>(added);
  if (fresh) access.ReplaceContents(target, kElementSize);
}

OrvZStringEx2 OrvZStringEx2::Piece(int32_t start, int32_t count) const {
  OrvZStringEx2 result(NoElement);
  OrvZObjAccessor access(&m_current, false);
  const Element* element = access.Get<Element>();
  const char* text = element != nullptr ? element->GetText() : "";
  const uint32_t length = element != nullptr ? element->m_ulUsedLength : 0;
  const uint32_t from = std::min(static_cast<uint32_t>(start), length);
  // Bytes up to the first zero byte, as a C-string copy takes them; a count beyond the text gives
  // what there is rather than a buffer made for the count.
  size_t size = strnlen(text + from, length - from);
  if (count >= 0) size = std::min(size, static_cast<size_t>(count));
  Element* piece = Element::Create(text + from, static_cast<uint32_t>(size),
                                   Element::CapacityFor(static_cast<int64_t>(size), OrvZStringEx2GrowthUnit),
                                   OrvZStringEx2GrowthUnit);
  if (piece != nullptr) result.m_current.SetContents(piece, kElementSize);
  return result;
}

OrvZStringEx2 OrvZStringEx2::Left(int32_t count) const { return Piece(0, count > 0 ? count : 0); }

OrvZStringEx2 OrvZStringEx2::Mid(int32_t start) const {
  if (start > 0) return Piece(start, -1);
  OrvZStringEx2 result(NoElement);
  result.m_current = m_current;
  return result;
}

OrvZStringEx2 OrvZStringEx2::Mid(int32_t start, int32_t count) const {
  if (start <= 0) return Left(count);
  return Piece(start, count > 0 ? count : 0);
}
