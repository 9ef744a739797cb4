// A growable byte buffer that builds one NUL-terminated text: reports and dumps are assembled by
// setting and appending pieces, then handed out whole. Storage grows in whole growth steps (256
// bytes), so a run of short appends reallocates only now and then, and it comes from the library's
// buffer (retries when memory is short, counted in the buffer statistics).
//
// It has no error result. When memory cannot be had, Set leaves an empty text; Append leaves the
// text as it was before the call (the piece is dropped), so a report that runs short of memory
// keeps what it had assembled.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

#include <cstdint>

class OrvZBufferChar : public OrvZBuffer<char> {
 public:
  static constexpr uint32_t DEFAULT_GROW_STEP = 256;

  OrvZBufferChar() = default;
  OrvZBufferChar(const OrvZBufferChar&) = default;
  OrvZBufferChar& operator=(const OrvZBufferChar&) = default;
  ~OrvZBufferChar() override = default;

  // Replaces the text by a copy of `text` (null: ""). `text` may point into this buffer.
  OrvZBufferChar& Set(const char* text);
  // Adds `text` (null: nothing) at the end. `text` may point into this buffer.
  OrvZBufferChar& Append(const char* text);
  // The text; "" (a static text) when it is empty.
  const char* Get() const;

  int32_t GetTextLength() const { return m_lTextLength; }

  int32_t m_lTextLength = 0;                  // bytes before the terminator
  uint32_t m_ulGrowStep = DEFAULT_GROW_STEP;  // every allocation is a whole multiple of it

 private:
  // `bytes` rounded up to a whole number of growth steps; 0 when that does not fit 32 bits.
  int32_t RoundUp(int64_t bytes) const;
  // Makes a new block of `size` bytes holding the `keep` bytes at `head`, then `tailLength` bytes
  // at `tail` and a NUL, and puts it in place of the old block, which is released afterwards (so
  // the pieces may lie in it). False, with nothing changed, when the block cannot be had.
  bool Replace(int32_t size, const char* head, int32_t keep, const char* tail, int32_t tailLength);
};
