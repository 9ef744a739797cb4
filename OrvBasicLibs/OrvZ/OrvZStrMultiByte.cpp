#include "OrvBasicLibs/OrvZ/OrvZStrMultiByte.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"

#include <cstring>

namespace {

bool IsLead(char c) { return OrvZIsShiftJisLeadByte(static_cast<unsigned char>(c)); }

// The text converted from the system code page into the library's own encoding; empty when the
// conversion fails.
OrvZString Encoded(const char* text) {
  OrvZString encoded;
  OrvZWideTextBuffer wide;
  if (wide.SetFromMultiByte(text, OrvZStringTypeDefine::CODEPAGE_SYSTEM) == OrvZStringTypeDefine::RESULT_OK) {
    encoded.SetFromWideEncoded(wide.GetText());
  }
  return encoded;
}

}  // namespace

int32_t OrvZStrFindCharSJIS(const char* text, char byte) {
  if (text == nullptr) return -1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (IsLead(*p)) {
      if (p[1] == '\0') break;
      ++p;
    } else if (*p == byte) {
      return static_cast<int32_t>(p - text);
    }
  }
  return -1;
}

int32_t OrvZStrFindSJIS(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return -1;
  const size_t length = std::strlen(text);
  const size_t patternLength = std::strlen(pattern);
  if (patternLength > length) return -1;
  const size_t last = length - patternLength;
  const bool everyPosition = IsLead(pattern[0]);
  for (size_t i = 0; i <= last;) {
    if (std::memcmp(text + i, pattern, patternLength) == 0) return static_cast<int32_t>(i);
    i += !everyPosition && IsLead(text[i]) ? 2 : 1;
  }
  return -1;
}

int32_t OrvZStrCompareNoCase(const char* first, const char* second) {
  if (first == nullptr || second == nullptr) return INT32_MAX;
  const OrvZString a = Encoded(first);
  const OrvZString b = Encoded(second);
  return OrvZStrNICmp(a.GetString(), b.GetString(), OrvZString::WHOLE_TEXT);
}

char* OrvZStrUpperSJIS(char* text) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p != '\0'; ++p) {
    if (IsLead(*p)) {
      if (p[1] == '\0') break;
      ++p;
    } else if (*p >= 'a' && *p <= 'z') {
      *p = static_cast<char>(*p - ('a' - 'A'));
    }
  }
  return text;
}
