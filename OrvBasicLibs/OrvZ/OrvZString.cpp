#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker2.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZString";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// --- storage ------------------------------------------------------------------------------------

void OrvZString::Init(int32_t cp) {
  text = inlineText;
  hashValue = -1;
  inlineText[0] = '\0';
  previousText = nullptr;
  codePage = cp;
  codePageSet = cp != CODEPAGE_NONE;
}

int32_t OrvZString::Resolve(int32_t cp) { return cp == CODEPAGE_DEFAULT ? GetDefaultCodePage() : cp; }

char* OrvZString::NewBlock(size_t bytes) {
  char* block = static_cast<char*>(platform::HeapAllocate(bytes));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void OrvZString::FreeBlock(char* block) { platform::HeapFree(block); }

void OrvZString::RetireLocked() {
  if (text != inlineText) {
    FreeBlock(previousText);
    previousText = text;
  }
  text = inlineText;
  hashValue = -1;
}

void OrvZString::InstallLocked(char* block) {
  RetireLocked();
  text = block;
}

void OrvZString::AssignLocked(const char* src, size_t n) {
  if (n + 1 <= static_cast<size_t>(INLINE_BYTES)) {
    // src may be this string's own text (inline, current heap block or the kept block): every
    // one of them is still readable here, and the retired blocks are freed only afterwards.
    std::memmove(inlineText, src, n);
    inlineText[n] = '\0';
    RetireLocked();
    return;
  }
  char* block = NewBlock(n + 1);
  std::memcpy(block, src, n);
  block[n] = '\0';
  InstallLocked(block);
}

void OrvZString::AppendLocked(const char* src, size_t m) {
  const size_t n = std::strlen(text);
  if (text == inlineText && n + m + 1 <= static_cast<size_t>(INLINE_BYTES)) {
    std::memmove(inlineText + n, src, m);
    inlineText[n + m] = '\0';
    hashValue = -1;
    return;
  }
  // A heap text is never extended in place, even when the result would fit inline.
  char* block = NewBlock(n + m + 1);
  std::memcpy(block, text, n);
  std::memcpy(block + n, src, m);
  block[n + m] = '\0';
  InstallLocked(block);
}

void OrvZString::SetStringLocked(const char* p, int32_t n) {
  if (p == nullptr || n <= 0) {
    AssignLocked("", 0);
    return;
  }
  const size_t size = static_cast<size_t>(n);
  const size_t taken = strnlen(p, size);
  if (size + 1 <= static_cast<size_t>(INLINE_BYTES)) {
    std::memmove(inlineText, p, taken);
    std::memset(inlineText + taken, 0, size + 1 - taken);
    RetireLocked();
    return;
  }
  char* block = NewBlock(size + 1);
  std::memcpy(block, p, taken);
  std::memset(block + taken, 0, size + 1 - taken);
  InstallLocked(block);
}

// --- construction -------------------------------------------------------------------------------

OrvZString::OrvZString() { Init(GetDefaultCodePage()); }

OrvZString::OrvZString(const char* src, int32_t maxLength, int32_t cp) {
  Init(Resolve(cp));
  if (src != nullptr && maxLength > 0) AssignLocked(src, strnlen(src, static_cast<size_t>(maxLength)));
}

OrvZString::OrvZString(char ch, int32_t count, int32_t cp) {
  Init(Resolve(cp));
  if (count < 1) return;
  const size_t n = static_cast<size_t>(count);
  char* target = n + 1 <= static_cast<size_t>(INLINE_BYTES) ? inlineText : NewBlock(n + 1);
  std::memset(target, ch, n);
  target[n] = '\0';
  if (target != inlineText) InstallLocked(target);
}

OrvZString::OrvZString(unsigned char value, int32_t cp) {
  // A -3 here would be stored as a code page nobody can convert, so it is resolved like every
  // other constructor's.
  Init(Resolve(cp));
  if (value < 16) {
    inlineText[0] = static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
    inlineText[1] = '\0';
  }
}

OrvZString::OrvZString(const OrvZString& src) : OrvZStringTypeDefine() {
  Init(CODEPAGE_NONE);
  OrvZSemaphoreXLocker locker(&src.lock, __LINE__, kSourceFile);
  codePage = src.codePage;
  codePageSet = src.codePageSet;
  AssignLocked(src.text, std::strlen(src.text));
}

OrvZString::OrvZString(const OrvZString& a, const OrvZString& b) : OrvZString(a) { *this += b; }

OrvZString::OrvZString(const OrvZString& a, char ch) : OrvZString(a) { *this += ch; }

OrvZString::OrvZString(const OrvZString& a, const char* s) : OrvZString(a) { *this += s; }

OrvZString::OrvZString(const char* s, const OrvZString& b) {
  {
    OrvZSemaphoreXLocker locker(&b.lock, __LINE__, kSourceFile);
    Init(b.codePage);
    codePageSet = b.codePageSet;
  }
  if (s != nullptr) AssignLocked(s, std::strlen(s));
  *this += b;
}

OrvZString::~OrvZString() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  FreeBlock(previousText);
  previousText = nullptr;
  if (text != inlineText) FreeBlock(text);
  text = inlineText;
}

// --- assignment ---------------------------------------------------------------------------------

OrvZString& OrvZString::operator=(const OrvZString& src) {
  if (this == &src) return *this;
  OrvZSemaphoreXLocker2 locker(&lock, &src.lock, __LINE__, kSourceFile);
  codePage = src.codePage;
  codePageSet = src.codePageSet;
  AssignLocked(src.text, std::strlen(src.text));
  return *this;
}

OrvZString& OrvZString::operator=(const char* s) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  if (s == nullptr) s = "";
  AssignLocked(s, std::strlen(s));
  return *this;
}

// --- accessors ----------------------------------------------------------------------------------

const char* OrvZString::GetString() const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return text;
}

int32_t OrvZString::GetLength() const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return static_cast<int32_t>(std::strlen(text));
}

bool OrvZString::IsEmpty() const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return text[0] == '\0';
}

char OrvZString::GetAt(int32_t i) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  if (i < 0 || static_cast<size_t>(i) > std::strlen(text)) return '\0';
  return text[i];
}

void OrvZString::Empty() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AssignLocked("", 0);
}

unsigned char OrvZString::CalcHash(const char* s) {
  unsigned char hash = 0;
  if (s == nullptr) return 0;
  for (; *s != '\0'; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    hash ^= c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
  }
  return hash;
}

void OrvZString::SetHashValue(int32_t value) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  hashValue = value;
}

int16_t OrvZString::GetHashValue(unsigned char* out) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  if (hashValue == -1) return RESULT_FAILED;
  if (out != nullptr) *out = static_cast<unsigned char>(hashValue & 0xFF);
  return RESULT_OK;
}

// --- comparison ---------------------------------------------------------------------------------

bool OrvZString::operator==(const OrvZString& other) const {
  if (this == &other) return true;
  int32_t page = CODEPAGE_NONE;
  {
    // Both locks, so neither text can be replaced twice (and freed) during the comparison.
    OrvZSemaphoreXLocker2 locker(&lock, &other.lock, __LINE__, kSourceFile);
    if (codePage == other.codePage) return std::strcmp(text, other.text) == 0;
    page = codePage;
  }
  int16_t error = RESULT_OK;
  const OrvZString converted = other.ConvertCodePage(page, CODEPAGE_NONE, &error);
  // Bytes that could not be brought into this code page say nothing about equality.
  if (error != RESULT_OK) return false;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return std::strcmp(text, converted.text) == 0;
}

bool OrvZString::operator==(const char* s) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return std::strcmp(text, s != nullptr ? s : "") == 0;
}

int32_t OrvZString::CompareNoCase(const char* s) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return OrvZStrNICmp(text, s, WHOLE_TEXT);
}

// --- append -------------------------------------------------------------------------------------

OrvZString& OrvZString::operator+=(const OrvZString& other) {
  int32_t page = CODEPAGE_NONE;
  {
    OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
    if (!codePageSet) SetCodePage(GetDefaultCodePage());
    page = codePage;
  }
  const OrvZString* source = &other;
  OrvZString converted;
  if (this != &other) {
    OrvZSemaphoreXLocker locker(&other.lock, __LINE__, kSourceFile);
    if (other.codePage != page) {
      converted.SetCodePage(page);
      // A failed conversion leaves the temporary empty, so nothing is appended.
      converted.SetConverted(page, other.text, other.codePage, true);
      source = &converted;
    }
  }
  OrvZSemaphoreXLocker2 locker(&lock, &source->lock, __LINE__, kSourceFile);
  AppendLocked(source->text, std::strlen(source->text));
  return *this;
}

OrvZString& OrvZString::operator+=(char ch) {
  if (ch == '\0') return *this;  // a terminator adds nothing to the text
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AppendLocked(&ch, 1);
  return *this;
}

OrvZString& OrvZString::operator+=(const char* s) {
  if (s == nullptr) return *this;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AppendLocked(s, std::strlen(s));
  return *this;
}

// --- search -------------------------------------------------------------------------------------

int32_t OrvZString::Find(char ch) const {
  if (ch == '\0') return -1;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const char* hit = std::strchr(text, ch);
  return hit != nullptr ? static_cast<int32_t>(hit - text) : -1;
}

int32_t OrvZString::Find(const char* s, int32_t start) const {
  if (s == nullptr || s[0] == '\0') return -1;
  if (start < 0) start = 0;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t length = std::strlen(text);
  const size_t needle = std::strlen(s);
  if (needle > length || static_cast<size_t>(start) > length - needle) return -1;
  const char* hit = std::strstr(text + start, s);
  return hit != nullptr ? static_cast<int32_t>(hit - text) : -1;
}

int32_t OrvZString::ReverseFind(char ch) const {
  if (ch == '\0') return -1;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const char* hit = std::strrchr(text, ch);
  return hit != nullptr ? static_cast<int32_t>(hit - text) : -1;
}

int32_t OrvZString::FindOneOf(const char* set) const {
  if (set == nullptr || set[0] == '\0') return -1;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const char* hit = std::strpbrk(text, set);
  return hit != nullptr ? static_cast<int32_t>(hit - text) : -1;
}

// --- sub-strings --------------------------------------------------------------------------------

OrvZString OrvZString::EmptyLike() const {
  OrvZString result;
  result.codePage = codePage;
  result.codePageSet = codePageSet;
  return result;
}

// The whole tail is copied before the cut, so the result's storage follows the tail's length.
OrvZString OrvZString::TailCutLocked(size_t from, size_t keep) const {
  OrvZString result;
  result.codePage = codePage;
  result.codePageSet = codePageSet;
  const size_t tail = std::strlen(text + from);
  result.AssignLocked(text + from, tail);
  result.text[std::min(keep, tail)] = '\0';
  return result;
}

OrvZString OrvZString::Left(int32_t n) const {
  if (n < 0) return EmptyLike();
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return TailCutLocked(0, static_cast<size_t>(n));
}

OrvZString OrvZString::Mid(int32_t n) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t from = std::min(static_cast<size_t>(std::max(n, 0)), std::strlen(text));
  return TailCutLocked(from, static_cast<size_t>(WHOLE_TEXT));
}

OrvZString OrvZString::Mid(int32_t n, int32_t count) const {
  if (count < 0) return EmptyLike();
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t from = std::min(static_cast<size_t>(std::max(n, 0)), std::strlen(text));
  return TailCutLocked(from, static_cast<size_t>(count));
}

OrvZString OrvZString::Right(int32_t n) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t length = std::strlen(text);
  const size_t keep = std::min(static_cast<size_t>(std::max(n, 0)), length);
  return TailCutLocked(length - keep, keep);
}

OrvZString OrvZString::SpanIncluding(const char* set) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return TailCutLocked(0, set != nullptr ? std::strspn(text, set) : 0);
}

OrvZString OrvZString::SpanExcluding(const char* set) const {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  return TailCutLocked(0, set != nullptr ? std::strcspn(text, set) : std::strlen(text));
}

// --- changes in place ---------------------------------------------------------------------------

void OrvZString::MakeLower() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + ('a' - 'A'));
  }
  hashValue = -1;
}

void OrvZString::MakeUpper() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - ('a' - 'A'));
  }
  hashValue = -1;
}

void OrvZString::TrimRight() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  size_t length = std::strlen(text);
  while (length > 0 && IsBlank(text[length - 1])) --length;
  text[length] = '\0';
  hashValue = -1;
}

void OrvZString::TrimLeft() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  size_t skip = 0;
  while (IsBlank(text[skip])) ++skip;
  if (skip == 0) return;
  const size_t rest = std::strlen(text + skip);
  if (text == inlineText) {
    std::memmove(inlineText, inlineText + skip, rest + 1);
    hashValue = -1;
  } else {
    AssignLocked(text + skip, rest);
  }
}

void OrvZString::Trim() {
  TrimRight();
  TrimLeft();
}

bool OrvZString::RemoveQuotes() {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t length = std::strlen(text);
  if (length < 2 || text[0] != '"' || text[length - 1] != '"') return false;
  AssignLocked(text + 1, length - 2);
  return true;
}

char* OrvZString::Truncate(int32_t n) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t keep = static_cast<size_t>(std::max(n, 0));
  const size_t length = std::strlen(text);
  if (text == inlineText && keep + 1 <= static_cast<size_t>(INLINE_BYTES)) {
    if (keep < length) inlineText[keep] = '\0';
    hashValue = -1;
    return text;
  }
  const size_t copied = std::min(keep, length);
  char* block = NewBlock(keep + 1);
  std::memcpy(block, text, copied);
  std::memset(block + copied, 0, keep + 1 - copied);
  InstallLocked(block);
  return text;
}

char* OrvZString::GetBuffer(int32_t n) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  const size_t length = std::strlen(text);
  if (n > 0 && length < static_cast<size_t>(n)) {
    const size_t size = static_cast<size_t>(n) + 1;
    char* block = NewBlock(size);
    std::memcpy(block, text, length);
    std::memset(block + length, 0, size - length);
    InstallLocked(block);
  }
  hashValue = -1;  // the caller writes into the text
  return text;
}

void OrvZString::SetString(const char* p, int32_t n) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  SetStringLocked(p, n);
}

void OrvZString::SetPascalString(const unsigned char* p) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  if (p == nullptr) {
    AssignLocked("", 0);
    return;
  }
  SetStringLocked(reinterpret_cast<const char*>(p + 1), p[0]);
}
