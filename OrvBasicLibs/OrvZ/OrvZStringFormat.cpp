// printf-style formatting of OrvZString.
//
// The text is measured first and then formatted straight into storage of its exact size (the
// inline buffer, or a new heap block), so a text of any length is produced whole and nothing is
// shared between callers: concurrent formats into different strings need no common lock. The
// string's own lock is held only while the finished text is installed.
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CFormat.h"

#include <cstdarg>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZString";

}  // namespace

void OrvZString::Format(const char* format, ...) {
  if (format == nullptr) {
    Empty();
    return;
  }
  va_list args;
  va_start(args, format);
  char small[INLINE_BYTES];
  va_list measure;
  va_copy(measure, args);
  const int length = platform::VFormatC(small, sizeof small, format, measure);
  va_end(measure);
  if (length < 0) {
    va_end(args);
    return;
  }
  const size_t n = static_cast<size_t>(length);
  if (n + 1 <= sizeof small) {
    va_end(args);
    OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
    AssignLocked(small, n);
    return;
  }
  char* block = nullptr;
  try {
    block = NewBlock(n + 1);
  } catch (...) {
    va_end(args);
    throw;
  }
  platform::VFormatC(block, n + 1, format, args);
  va_end(args);
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  InstallLocked(block);
}
