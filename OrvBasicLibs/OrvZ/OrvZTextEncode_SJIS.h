// The encoder of Shift-JIS (code page 932): lead bytes 0x81-0x9F and 0xE0-0xFC, which may also
// follow a lead byte (class 3); bytes 0x40-0x7E, 0x80 and 0xA0-0xDF, which may only follow one
// (class 2); every other byte is a character by itself (class 0). Its longest character is 2 bytes.
// The classes are those the library's double-byte aware string functions step by, so styled text
// and the string functions always agree on where a character ends.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"

#include <cstdint>

class OrvZTextEncode_SJIS : public OrvZTextEncode {
 public:
  OrvZTextEncode_SJIS() = default;

  const unsigned char* GetByteClassTable() const override;
  ~OrvZTextEncode_SJIS() override;
  int32_t GetMaxCharBytes() const override;
};
