// One text of the shared string OrvZStringEx2: the bytes, their used length and the step in which
// the byte buffer grows. Elements are shared objects: several strings (and the kept read-outs of
// one string) hold the same element through containers, and a string that wants to write one that
// is shared makes its own copy first, so holders never see a text change under them.
//
// The buffer is sized for a text of length L as L + 1 raised to the next multiple of the growth
// unit and never shrinks, so a text that is rewritten or appended to in small pieces is not
// reallocated each time. Every change of storage is all-or-nothing: when memory is short the
// element keeps its text and the operation answers -1 (0xFFFF).
//
// Elements are allocated from the library heap (platform::HeapAllocate), so a shortage shows as a
// null element rather than an exception.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstddef>
#include <cstdint>

// Growth unit of the byte texts of all shared strings; nothing in the program changes it.
inline constexpr uint32_t OrvZStringEx2GrowthUnit = 64;

class OrvZStringEx2Element : public OrvZObjContents {
 public:
  // An element without storage (capacity 0, used length 0) and the library growth unit.
  OrvZStringEx2Element();
  ~OrvZStringEx2Element() override;
  OrvZStringEx2Element(const OrvZStringEx2Element&) = delete;
  OrvZStringEx2Element& operator=(const OrvZStringEx2Element&) = delete;

  // A new element with a buffer of `capacity` bytes (at least length + 1) holding the `length`
  // bytes at `bytes` and a terminator; null when the element or its buffer cannot be had, or the
  // capacity is too small or beyond 32 bits. `bytes` may be null when `length` is 0.
  static OrvZStringEx2Element* Create(const char* bytes, uint32_t length, int64_t capacity, uint32_t growthUnit);

  // Sets the text to the first `length` bytes of `text` (a negative length: up to its
  // terminator; null: the empty text). Grows the buffer when it is too small. 0, or -1 (text
  // unchanged) when no storage could be had.
  int16_t Assign(const char* text, int32_t length);
  // Appends `text` (null: nothing) behind the used bytes. 0, or -1 (text unchanged) when no
  // storage could be had or the text would not fit in 32 bits.
  int16_t Append(const char* text);

  // Makes room for a text of `length` bytes: a buffer of at least length + 1 bytes is kept as it is,
  // a smaller one is replaced by one of CapacityFor(length). The text is kept when `keep` is set,
  // otherwise it becomes empty. 0, or -1 (unchanged) when no storage could be had.
  int16_t MakeRoom(int64_t length, bool keep);

  // Buffer size for a text of `length` bytes with growth unit `unit`: length + 1 raised to the next
  // multiple of the unit; -1 when that does not fit a 32-bit buffer count.
  static int64_t CapacityFor(int64_t length, uint32_t unit);
  // The capacity this element has after MakeRoom(length); -1 when it cannot be had.
  int64_t CapacityWithRoomFor(int64_t length) const;

  int32_t GetCapacity() const { return m_buffer.m_lCount; }
  // The text; "" when the element has no storage.
  const char* GetText() const { return m_buffer.m_pData != nullptr ? m_buffer.m_pData : ""; }

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  OrvZBufferAligned<char, 128> m_buffer;  // text and terminator; its count is the capacity
  uint32_t m_ulUsedLength = 0;            // bytes of the text, without the terminator
  uint32_t m_ulGrowthUnit = OrvZStringEx2GrowthUnit;

 private:
  // Replaces the buffer by one of `capacity` bytes holding `head`, then `tail`, then a terminator.
  // The new buffer is filled before the old one goes, so either part may lie in the old buffer.
  int16_t Rebuild(int64_t capacity, const char* head, uint32_t headLength, const char* tail, uint32_t tailLength);
};
