// The library's shared byte string. Its text lives in a reference-counted OrvZStringEx2Element,
// so copying a string costs one reference, and a string copies the element only when it writes
// one that another holder shares (copy on write). Every access goes through a locked container,
// which makes each read-out and each change atomic for one string.
//
// A text pointer handed out by GetString stays valid while the string changes afterwards: the
// element read out last and the one before it are kept by the string (kept A and kept B), so a
// change writes a copy instead and the old bytes stay. The pointer is good until two further
// read-outs of other texts have happened, or the string is destroyed. Callers therefore read out,
// use the text, and read out again after a change rather than holding pointers for long.
//
// Byte buffers grow in steps of the element's growth unit (64 bytes), see OrvZStringEx2Element.
// Memory shortage never throws: a change that cannot get storage leaves the text as it was.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2Element.h"

#include <cstdarg>
#include <cstdint>

class OrvZStringEx2 : public OrvZObjContents {
 public:
  // The empty text, in a new element with a 64-byte buffer.
  OrvZStringEx2();
  // Shares the other string's current element.
  OrvZStringEx2(const OrvZStringEx2& other);
  // Releases the containers in the order kept B, kept A, work, current.
  ~OrvZStringEx2() override;

  // Shares the source's current element.
  OrvZStringEx2& operator=(const OrvZStringEx2& other);
  // Replaces the text (null: the empty text); a shared element is left to its other holders.
  OrvZStringEx2& operator=(const char* text);

  // The text ("" when the string has no element). Valid as described above.
  const char* GetString() const;
  // Bytes of the text, without the terminator.
  int32_t GetLength() const;

  // A writable copy of the text with room for at least `minimum` bytes and a terminator; the string
  // reads as before until ReleaseBuffer. Null for a negative minimum or when memory is short.
  char* GetBuffer(int32_t minimum);
  // Takes the buffer of GetBuffer as the new text, `length` bytes long (negative: up to the first
  // terminator). A length beyond the buffer is cut to it. Nothing happens without GetBuffer.
  void ReleaseBuffer(int32_t length = -1);

  // Replaces the text by the printf-style formatted text (numbers in the "C" form whatever the
  // locale). The text is measured first and the buffer sized to it, so any length is produced
  // whole; on a format error or a shortage the text stays as it was.
  OrvZStringEx2& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends the formatted text, under the same rules.
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // New strings made of bytes of this text. Positions and counts are in bytes; positions beyond
  // the text give the empty string, counts beyond it take what there is.
  // The first `count` bytes (empty for 0 or less).
  OrvZStringEx2 Left(int32_t count) const;
  // The text from `start` on; for start 0 or less a string that shares this string's element.
  OrvZStringEx2 Mid(int32_t start) const;
  // At most `count` bytes from `start` on; for start 0 or less, Left(count).
  OrvZStringEx2 Mid(int32_t start, int32_t count) const;

  // Declared in this order, so that destruction releases kept B, kept A, work, then current. The
  // containers are mutable: reading out records the kept elements.
  mutable OrvZObjContainer<OrvZStringEx2Element> m_current;  // the text
  mutable OrvZObjContainer<OrvZStringEx2Element> m_work;     // buffer of GetBuffer until ReleaseBuffer
  mutable OrvZObjContainer<OrvZStringEx2Element> m_keptA;    // element read out last
  mutable OrvZObjContainer<OrvZStringEx2Element> m_keptB;    // element read out before that

 private:
  enum NoElementTag { NoElement };
  // A string whose four containers are empty, to be filled by its maker.
  explicit OrvZStringEx2(NoElementTag);

  // Formats into the current text, replacing it or (append) behind it.
  void Compose(bool append, const char* format, va_list args);
  // A string of at most `count` bytes (negative: all) of the text from `start` (0 or more) on.
  OrvZStringEx2 Piece(int32_t start, int32_t count) const;
};
