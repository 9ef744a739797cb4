// The holder of a wide (UTF-16) text through which every conversion of the byte string passes, and
// the library's own reversible byte encoding of UTF-16 (code page 65530).
//
// The own encoding carries any Unicode text, above all file paths, through code that only knows
// bytes: a unit from 0x0001 to 0x007F is one byte of its value; any other unit is four bytes whose
// high nibbles are 9, A, E and B and whose low nibbles are the unit's nibbles, most significant
// first. No byte of a four-byte group is below 0x90, so separators, dots and the terminator always
// stand for themselves. Its marked form puts the byte 0x01 in front, so a path text can announce
// that it is encoded.
//
// Short texts stay in the in-object storage of the two buffers; longer ones are allocated in
// multiples of 64 units. The units are kept as unsigned short (the buffer instance the memory
// diagnostics know); GetText hands them out as WCHAR.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

class OrvZWideTextBuffer {
 public:
  OrvZWideTextBuffer() = default;
  // A copy of `wide`; a null or empty text gives an empty holder.
  explicit OrvZWideTextBuffer(const WCHAR* wide);
  // Copies both buffers (units and buffer settings), the length and the growth unit.
  OrvZWideTextBuffer(const OrvZWideTextBuffer& source);
  OrvZWideTextBuffer& operator=(const OrvZWideTextBuffer& source);

  // Each replaces the held text and answers a result code of OrvZStringTypeDefine.
  //
  // The text in `codePage` (-1 and -2: the system ANSI code page, which also recognises the
  // marked form; 65530: the own encoding; any other value: a Windows code page). Invalid bytes of
  // a Windows code page are replaced, not refused. A null text empties the holder.
  int16_t SetFromMultiByte(const char* text, int32_t codePage);
  // Decodes the unmarked own encoding; a bad group fails and leaves the holder unchanged.
  int16_t SetFromEncoded(const char* text);
  // Decodes the marked form; a null or empty text empties the holder, any other first byte than
  // 0x01 answers RESULT_NOT_ENCODED_PATH and changes nothing.
  int16_t SetFromEncodedPath(const char* text);

  // The held text with its terminator; an empty text when nothing is held.
  const WCHAR* GetText() const;
  void Empty();

  // Own encoding: the number of bytes of `wide` (without a terminator; 0 for null), and writing
  // them at `out`, which must have room for that many bytes. Answers the end of the written bytes.
  static size_t EncodedLength(const WCHAR* wide);
  static char* Encode(const WCHAR* wide, char* out);

  OrvZBufferAligned<unsigned short, 520> text;
  OrvZBufferAligned<unsigned short, 520> work;  // decoding area
  uint32_t length = 0;                          // units before the terminator
  uint32_t growthUnit = 64;                     // allocations are whole multiples of it, in units

 private:
  // Makes `units` (count units, no terminator) the held text; false when the block is refused,
  // which leaves the holder empty.
  bool Hold(const void* units, uint32_t count);
  uint32_t RoundUp(uint64_t units) const;
};

// Writes `wide` in `codePage` into `out` (outBytes bytes) and answers a result code. -1 is the
// system ANSI code page, -2 the library default (failing while that is -2 too), 65530 the own
// encoding. `strict` fails when a character had to be replaced. The output must leave room for one
// byte beyond the converted text and, for the Windows code pages, its terminator.
int16_t OrvZWideToMultiByte(const WCHAR* wide, char* out, int32_t outBytes, bool strict, int32_t codePage,
                            uint32_t flags);
