// Table files for the string-table tests, made in memory: UTF-16 text with a byte-order mark in
// either byte order.
#pragma once

#include <string>

namespace orvztest {

inline std::string TableFileBytes(const std::u16string& text, bool bigEndian = false) {
  std::string bytes = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace orvztest
