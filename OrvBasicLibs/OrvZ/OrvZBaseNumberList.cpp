// The comma-separated number-list parsers of OrvZBase.

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

// The "C" locale object for the conversions, made once and never freed (settings may be read
// during exit). Fields are converted in it because the texts are written with "." whatever the
// user's locale, and a thread of the process may have set a locale with a decimal comma.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

double ReadDouble(const char* field) { return strtod_l(field, nullptr, CLocale()); }

// Decimal, saturated at the 32-bit range (the run-time library's atoi answers the nearer limit
// for a value out of range; a plain cast would turn 4294967296 into 0).
int32_t ReadInt(const char* field) {
  const long long value = strtoll_l(field, nullptr, 10, CLocale());
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// What "%x" accepts: white space, a sign, an optional "0x" and at least one hexadecimal digit. The
// value is accumulated modulo 2^32, so the result is defined for any length (a hexadecimal text of
// up to eight digits, which is all the program writes, reads exactly; a negative 32-bit value
// written as eight digits reads back as itself).
bool ReadHex(const char* field, int32_t* value) {
  const char* p = field;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
  if (HexDigit(*p) < 0) return false;
  uint32_t result = 0;
  for (int digit; (digit = HexDigit(*p)) >= 0; ++p) result = result * 16u + static_cast<uint32_t>(digit);
  if (negative) result = 0u - result;
  *value = static_cast<int32_t>(result);
  return true;
}

// The field after the next ",", or null when there is none.
const char* NextField(const char* field) {
  const char* comma = std::strchr(field, ',');
  return comma != nullptr ? comma + 1 : nullptr;
}

template <class T, class Read>
int32_t ParseArray(const char* text, T* values, int32_t capacity, Read read) {
  if (text == nullptr || values == nullptr || capacity < 1) return 0;
  int32_t count = 0;
  for (const char* field = text; field != nullptr && count < capacity; field = NextField(field)) {
    values[count++] = read(field);
  }
  return count;
}

template <class T, class Read>
int32_t ParseList(const char* text, OrvZListTemplate<T>& list, Read read) {
  if (text == nullptr) return 0;
  int32_t appended = 0;
  for (const char* field = text; field != nullptr; field = NextField(field)) {
    const int32_t before = list.GetCount();
    if (list.AddTail(read(field)) == before) break;  // memory is short
    ++appended;
  }
  return appended;
}

}  // namespace

int32_t OrvZBase::ParseDoubles(const char* text, double* values, int32_t capacity) {
  return ParseArray(text, values, capacity, ReadDouble);
}

int32_t OrvZBase::ParseInts(const char* text, int32_t* values, int32_t capacity) {
  return ParseArray(text, values, capacity, ReadInt);
}

int32_t OrvZBase::ParseHexInts(const char* text, int32_t* values, int32_t capacity) {
  if (text == nullptr || values == nullptr) return 0;
  int32_t count = 0;
  for (const char* field = text; field != nullptr && count < capacity; field = NextField(field)) {
    if (!ReadHex(field, &values[count])) break;
    ++count;
  }
  return count;
}

int32_t OrvZBase::ParseDoubleList(const char* text, OrvZListTemplate<double>& list) {
  return ParseList(text, list, ReadDouble);
}

int32_t OrvZBase::ParseIntList(const char* text, OrvZListTemplate<int32_t>& list) {
  return ParseList(text, list, ReadInt);
}

int32_t OrvZBase::ParseIntsFromString(const OrvZString& text, int32_t* values, int32_t capacity) {
  if (values == nullptr) return 0;
  int32_t count = 0;
  int32_t start = 0;
  while (count < capacity) {
    const int32_t comma = text.Find(",", start);
    if (comma < 0) {
      values[count++] = ReadInt(text.Mid(start).GetString());
      break;
    }
    values[count++] = ReadInt(text.Mid(start, comma - start).GetString());
    start = comma + 1;
  }
  return count;
}

OrvZBase::IntPair OrvZBase::ParseIntPair(const OrvZString& text, const IntPair* defaultPair) {
  int32_t values[2] = {0, 0};
  if (ParseIntsFromString(text, values, 2) == 2) return IntPair(values[0], values[1]);
  return defaultPair != nullptr ? *defaultPair : IntPair(0, 0);
}

int16_t OrvZBase::ParseHex32(const char* text, int32_t length, uint32_t* value) {
  if (text == nullptr || value == nullptr) return -1;
  const int32_t limit = length < 8 ? length : 8;
  uint32_t result = 0;
  for (int32_t i = 0; i < limit && text[i] != '\0'; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return -1;
    result = result * 16u + static_cast<uint32_t>(digit);
  }
  *value = result;
  return 0;
}
