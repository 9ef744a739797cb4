// Process-wide low-level services of the library: the 64-bit millisecond clock and the sleeps that
// the library's waiting loops use, the library start-up that every module runs before it uses the
// library, and the parsers of comma-separated number lists that settings readers share.
//
// Start-up builds the shared look-up tables of several subsystems. The basic library cannot depend
// on the subsystems above it, so those subsystems register their table builders here
// (RegisterTableBuilder) and InitLibrary calls them; each builder builds its tables once and
// returns at once afterwards.
//
// Number texts are read and written with "." whatever the user's locale: the parsers convert in
// the "C" locale, and start-up keeps the process's numeric category at "C".
#pragma once

#include <cstdint>
#include <utility>

class OrvZString;
template <class T>
class OrvZListTemplate;

class OrvZBase {
 public:
  using TableBuilder = void (*)();
  using IntPair = std::pair<int32_t, int32_t>;

  static constexpr int32_t TABLE_BUILDER_LIMIT = 16;

  // Milliseconds since an arbitrary start; never goes backwards for the life of the process.
  static uint64_t GetTickCount();

  // Start-up of the library for the calling module; may run any number of times. Builds the
  // shared tables (the library's own, then the registered builders in registration order), settles
  // the lock settings, sets the image-file start-up flag, seeds the calling thread's run-time random
  // generator from the time, takes the user's locale for every category but the numeric one, and
  // sets the numeric category to "C". 0, or 0xFFFF when the numeric locale could not be set.
  static int16_t InitLibrary();

  // Adds a table builder that InitLibrary calls on every run, after those registered before it. A
  // builder registered again keeps its first place. 0; 0xFFFF for a null builder or when
  // TABLE_BUILDER_LIMIT builders are registered already. Safe to call from any thread.
  static int16_t RegisterTableBuilder(TableBuilder builder);

  // --- comma-separated number lists ---------------------------------------------------------
  // A field is read from its first character up to the first character that does not belong to
  // the number (leading white space and a sign allowed); a field without a number reads as 0.
  // Doubles follow the C library's strtod in the "C" locale (overflow gives an infinity); integers
  // are decimal and saturate at the 32-bit range; hexadecimal fields take an optional "0x" and keep
  // the low 32 bits of a longer value. A null text or array reads nothing.

  // Reads fields into `values` until no further "," follows or `capacity` values are stored;
  // answers the count (0 for a capacity below 1, else at least 1, even for an empty text).
  static int32_t ParseDoubles(const char* text, double* values, int32_t capacity);
  static int32_t ParseInts(const char* text, int32_t* values, int32_t capacity);
  // As ParseInts, hexadecimal, but stops at the first field that holds no hexadecimal number
  // (an empty field included); answers the count stored.
  static int32_t ParseHexInts(const char* text, int32_t* values, int32_t capacity);
  // Append one element per field (a last empty field included) to the end of `list`; answer the
  // number appended (fewer when memory runs short). The list's owner guards it.
  static int32_t ParseDoubleList(const char* text, OrvZListTemplate<double>& list);
  static int32_t ParseIntList(const char* text, OrvZListTemplate<int32_t>& list);
  // ParseInts on the string's text, splitting with the string's own search; answers the number of
  // fields read, at most `capacity`.
  static int32_t ParseIntsFromString(const OrvZString& text, int32_t* values, int32_t capacity);
  // The first two values when the text has at least two fields; otherwise `defaultPair` when
  // given, else (0, 0).
  static IntPair ParseIntPair(const OrvZString& text, const IntPair* defaultPair);
  // Reads up to min(length, 8) hexadecimal digits, stopping early at a NUL: 0 with the value
  // stored; -1 with `value` untouched at any other character, or for a null text or output.
  static int16_t ParseHex32(const char* text, int32_t length, uint32_t* value);
};

// One processor pause, then a sleep of `ms` milliseconds.
void OrvZSleep(uint32_t ms);
// A sleep of `ms` milliseconds, or a yield to another ready thread when `ms` is 0.
void OrvZSleepOrYield(uint32_t ms);
