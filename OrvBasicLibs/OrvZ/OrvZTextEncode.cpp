#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"

#include "OrvBasicLibs/OrvZ/OrvZTextEncode_SJIS.h"

const unsigned char* OrvZTextEncode::GetByteClassTable() const {
  static const unsigned char table[256] = {};
  return table;
}

OrvZTextEncode::~OrvZTextEncode() = default;

int32_t OrvZTextEncode::GetMaxCharBytes() const { return 1; }

OrvZTextEncode* OrvZTextEncode::Get(int32_t kind) {
  static OrvZTextEncode singleByte;
  static OrvZTextEncode_SJIS shiftJis;
  switch (kind) {
    case 0:
    case 2:
      return &shiftJis;
    case 1:
      return &singleByte;
    default:
      return nullptr;
  }
}
