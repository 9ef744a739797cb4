// printf-style formatting with the "C" conventions for numbers ("." as the decimal point, no digit
// grouping) whatever locale the process or the calling thread has set. Texts the program writes
// (logs, settings, cache keys) are read back by code that expects that form, so the locale of the
// user's desktop must not leak into them; switching the process locale is no answer, as other
// threads and libraries may depend on it.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// vsnprintf in the "C" locale: writes at most `size` bytes including the terminator (nothing when
// `size` is 0, so a null `buffer` with size 0 measures) and answers the length of the whole
// formatted text, or a negative value on a format error. `args` is consumed.
int VFormatC(char* buffer, size_t size, const char* format, va_list args);

}  // namespace platform
