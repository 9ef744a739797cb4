// The empty base of the byte string: it holds only the names the string family shares (code-page
// numbers and result codes of the conversions), so classes that derive from the string, and code
// that only passes code pages around, have them without any data or virtual table being added to
// the string's record.
#pragma once

#include <cstdint>

class OrvZStringTypeDefine {
 public:
  // Code-page numbers carried by a string. CODEPAGE_DEFAULT is an argument only: constructors
  // replace it by the library default code page, so no string ever carries it.
  static constexpr int32_t CODEPAGE_DEFAULT = -3;
  static constexpr int32_t CODEPAGE_NONE = -2;
  static constexpr int32_t CODEPAGE_SYSTEM = -1;  // the system ANSI code page
  static constexpr int32_t CODEPAGE_UTF7 = 65000;
  static constexpr int32_t CODEPAGE_UTF8 = 65001;
  // The library's own byte encoding of UTF-16; its marked form starts with the byte 0x01.
  static constexpr int32_t CODEPAGE_ENCODED = 65530;
  static constexpr char ENCODED_PATH_MARK = '\x01';

  // 16-bit result codes of the conversions.
  static constexpr int16_t RESULT_OK = 0;
  static constexpr int16_t RESULT_FAILED = -1;                // 0xFFFF
  static constexpr int16_t RESULT_NOT_ENCODED_PATH = -10001;  // 0xD8EF: the marked form was required
};
