#include "platform/CFormat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace platform {
namespace {

// The "C" locale object, made once; it is never freed because formatting may run during exit.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

int VFormatC(char* buffer, size_t size, const char* format, va_list args) {
  const locale_t c = CLocale();
  // The thread's locale is switched for this call only; other threads are not touched.
  const locale_t previous = c != static_cast<locale_t>(0) ? uselocale(c) : static_cast<locale_t>(0);
  const int length = std::vsnprintf(buffer, size, format, args);
  if (previous != static_cast<locale_t>(0)) uselocale(previous);
  return length;
}

}  // namespace platform
