// The text type of the library and of everything above it: file names, settings keys and values,
// messages, log lines and paths. A NUL-terminated byte text tagged with the code page its bytes
// are in (OrvZStringTypeDefine names the numbers), with a lock of its own so that one string can
// be read and changed from several threads.
//
// Why it is shaped as it is:
// - Many classes derive from it or embed it by value, so it stays a plain record with no virtual
//   operations, and its fields are public.
// - Texts of up to 127 bytes live in the object (no heap at all); longer ones in a heap block of
//   exactly their size. No length is stored: every operation measures the text.
// - A heap text is never extended in place; every new text retires the current heap block into
//   previousText (freeing the one kept before). So a pointer from GetString, GetBuffer or Truncate
//   stays readable through one later replacement, which lets readers use the text after the lock
//   is released; a caller that needs it for longer copies it.
// - hashValue caches an 8-bit key hash for sorted lookups; every change of the text drops it.
// - Code page -3 given to a constructor means the library default and is resolved there; a string
//   never carries -3.
//
// Heap blocks come from platform::HeapAllocate; a refused block throws std::bad_alloc, and the
// string keeps its old text until the new block exists. Two strings are locked together only
// through OrvZSemaphoreXLocker2, which never waits for one lock while it holds the other.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

class OrvZString : public OrvZStringTypeDefine {
 public:
  static constexpr int32_t INLINE_BYTES = 128;
  static constexpr int32_t WHOLE_TEXT = 0x7FFFFFFF;

  // --- construction -------------------------------------------------------------------------
  // Empty, in the library default code page.
  OrvZString();
  // The first min(maxLength, length) bytes of src, unconverted; null src or maxLength < 1: empty.
  OrvZString(const char* src, int32_t maxLength = WHOLE_TEXT, int32_t codePage = CODEPAGE_DEFAULT);
  // count copies of ch; count < 1: empty.
  OrvZString(char ch, int32_t count, int32_t codePage = CODEPAGE_DEFAULT);
  // One hexadecimal digit (0-9, A-F) for a value of 0 to 15; any other value: empty.
  explicit OrvZString(unsigned char value, int32_t codePage = CODEPAGE_DEFAULT);
  OrvZString(const OrvZString& src);
  // Copy of a, then operator+= of the second operand (b is converted to a's code page).
  OrvZString(const OrvZString& a, const OrvZString& b);
  OrvZString(const OrvZString& a, char ch);
  OrvZString(const OrvZString& a, const char* s);
  // s taken whole in b's code page, then b appended.
  OrvZString(const char* s, const OrvZString& b);
  // In the library default code page: its own encoding for 65530, otherwise the strict conversion.
  explicit OrvZString(const WCHAR* wide);
  // In codePage (-3: the library default): its own encoding for 65530, otherwise the strict
  // conversion; a failed conversion leaves the string empty.
  OrvZString(const CStringW& wide, int32_t codePage);
  ~OrvZString();

  // --- assignment ---------------------------------------------------------------------------
  // Takes src's code page as it is (the text is not converted) and a copy of its text.
  OrvZString& operator=(const OrvZString& src);
  // A copy of s (null: empty); the code page stays.
  OrvZString& operator=(const char* s);

  // --- accessors ----------------------------------------------------------------------------
  const char* GetString() const;
  int32_t GetLength() const;
  bool IsEmpty() const;
  // Byte i for i from 0 to the length (the terminator), 0 outside.
  char GetAt(int32_t i) const;
  // Read and written without the lock; the text is not converted.
  int32_t GetCodePage() const { return codePage; }
  void SetCodePage(int32_t cp) {
    codePage = cp;
    codePageSet = cp != CODEPAGE_NONE;
  }
  void Empty();

  // XOR of all bytes, a-z taken as A-Z; 0 for a null or empty text.
  static unsigned char CalcHash(const char* text);
  void SetHashValue(int32_t value);
  // RESULT_OK with the cached value's low byte in *out, or RESULT_FAILED when none is cached.
  int16_t GetHashValue(unsigned char* out) const;

  // --- comparison ---------------------------------------------------------------------------
  // Whole texts, case-sensitive. A string in another code page is converted into this one's
  // first; when that conversion fails the strings are unequal.
  bool operator==(const OrvZString& other) const;
  bool operator!=(const OrvZString& other) const { return !(*this == other); }
  // Byte-exact; a null s compares as an empty text.
  bool operator==(const char* s) const;
  bool operator!=(const char* s) const { return !(*this == s); }
  friend bool operator==(const char* s, const OrvZString& string) { return string == s; }
  friend bool operator!=(const char* s, const OrvZString& string) { return !(string == s); }
  // Case-insensitive for ASCII letters only.
  int32_t CompareNoCase(const char* s) const;

  // --- append -------------------------------------------------------------------------------
  // other is converted strictly into this string's code page when the pages differ; when that
  // fails nothing is appended. A string without code page first takes the library default.
  OrvZString& operator+=(const OrvZString& other);
  OrvZString& operator+=(char ch);
  OrvZString& operator+=(const char* s);

  // --- search (byte-wise; double-byte characters are not recognised) --------------------------
  int32_t Find(char ch) const;
  int32_t Find(const char* s) const { return Find(s, 0); }
  int32_t Find(const char* s, int32_t start) const;
  int32_t ReverseFind(char ch) const;
  int32_t FindOneOf(const char* set) const;

  // --- sub-strings (in this string's code page) ---------------------------------------------
  OrvZString Left(int32_t n) const;
  OrvZString Mid(int32_t n) const;
  OrvZString Mid(int32_t n, int32_t count) const;
  OrvZString Right(int32_t n) const;
  OrvZString SpanIncluding(const char* set) const;
  OrvZString SpanExcluding(const char* set) const;

  // --- changes in place ---------------------------------------------------------------------
  // ASCII letters only: bytes from 0x80 upwards (double-byte characters) stay as they are.
  void MakeLower();
  void MakeUpper();
  // Blanks (0x20) and tabs.
  void TrimRight();
  void TrimLeft();
  void Trim();
  // Removes one pair of enclosing double quotes; false (unchanged) when there is none.
  bool RemoveQuotes();
  // Keeps the first n bytes. An inline text with n up to 127 is cut in place; otherwise the text
  // moves to a block of n + 1 bytes. Answers the text pointer.
  char* Truncate(int32_t n);
  // A text shorter than n bytes moves to a block of n + 1 bytes, zero behind the text. Answers
  // the text pointer; the caller may write up to n bytes and a terminator.
  char* GetBuffer(int32_t n);
  // The bytes at p up to the first 0 or n bytes; the storage is chosen for n bytes.
  void SetString(const char* p, int32_t n);
  // The p[0] bytes behind the length byte (stopping early at a 0 byte).
  void SetPascalString(const unsigned char* p);

  // printf-style; the code page stays. Numbers use the C conventions whatever the locale. The
  // text may be of any length; a format error leaves the string unchanged.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // --- code pages -----------------------------------------------------------------------------
  // The process-wide library default (-2 at start; the application sets 65001).
  static int32_t GetDefaultCodePage();
  static void SetDefaultCodePage(int32_t cp);

  // Each answers a result code; a failure leaves the string as it was.
  //
  // The wide text converted into codePage; null or empty: empty text. The code page stays.
  int16_t SetFromWide(const WCHAR* wide, bool strict, int32_t codePage);
  // The unmarked own encoding of wide (null: empty). The code page stays (callers set 65530).
  int16_t SetFromWideEncoded(const WCHAR* wide);
  // An unmarked own-encoded text, converted with SetFromWide.
  int16_t SetFromEncoded(const char* encoded, bool strict, int32_t codePage);
  // A marked text (null or empty: empty text), stored for 65530 as the unmarked own encoding,
  // otherwise converted strictly into codePage; the code page becomes codePage on success.
  int16_t SetFromEncodedPath(const char* marked, int32_t codePage);
  // The marked form of wide, code page 65530, assigned to *out when out is given.
  static int16_t MakeEncodedPath(OrvZString* out, const WCHAR* wide);
  // text converted from fromCodePage to toCodePage; the code page becomes toCodePage. Equal
  // pages, or a source page -2, take the bytes as they are (the code page stays); a target page
  // -2 takes them as they are with the source's page.
  int16_t SetConverted(int32_t toCodePage, const char* text, int32_t fromCodePage, bool strict);
  // A copy converted to toCodePage (fromCodePage -2: the string's own page). On failure the copy
  // keeps the source code page and *error receives the code.
  OrvZString ConvertCodePage(int32_t toCodePage, int32_t fromCodePage, int16_t* error) const;
  // The text read as codePage; an empty string when the conversion fails.
  CStringW ToCStringW(int32_t codePage) const;

  static bool IsEncodedPath(const char* text);
  // The whole path in the library default code page; 65530 when it is in the marked form.
  static OrvZString FromPath(const char* path);
  // The path with the native separator "/" appended unless it ends in a slash or a backslash (or
  // has fewer than 2 bytes); the path's own bytes are kept, marked or not.
  static OrvZString MakeDirectoryPath(const char* path, int32_t codePage);
  // The text behind the last backslash or slash (the whole path without one, null for null). For
  // -2, -1 and 65530 a Shift-JIS lead byte and the byte after it count as one character.
  static const char* FindFileName(const char* path, int32_t codePage);

  // --- the record -----------------------------------------------------------------------------
  char* text;                     // inlineText or a heap block; never null
  int32_t hashValue;              // 0..255, or -1 when none is cached
  char inlineText[INLINE_BYTES];  // texts of up to 127 bytes
  mutable OrvZSemaphoreX lock;    // guards every field
  char* previousText;             // the heap block replaced last, or null; never inlineText
  int32_t codePage;               // -2: none
  bool codePageSet;               // codePage != -2

 private:
  void Init(int32_t cp);
  static int32_t Resolve(int32_t cp);
  static char* NewBlock(size_t bytes);
  static void FreeBlock(char* block);

  // The *Locked helpers expect the lock to be held (or the string not yet shared).
  // Moves a heap text into previousText, freeing the block kept there before.
  void RetireLocked();
  void InstallLocked(char* block);
  // Replaces the text by n bytes at src by the placement rule; src may point into this string.
  void AssignLocked(const char* src, size_t n);
  void AppendLocked(const char* src, size_t n);
  void SetStringLocked(const char* p, int32_t n);
  // The own encoding of wide, marked with 0x01 in front when asked.
  void AssignEncodedLocked(const WCHAR* wide, bool marked);
  // Stores wide text as this string's text in code page `cp` (the own encoding for 65530) and makes
  // `cp` its code page; on a failed conversion the string stays as it was.
  int16_t StoreWideAs(const WCHAR* wide, bool strict, int32_t cp);
  // A new string in this code page holding the text from `from` on, cut after `keep` bytes.
  OrvZString TailCutLocked(size_t from, size_t keep) const;
  OrvZString EmptyLike() const;
};
