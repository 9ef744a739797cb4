// A thread locale that writes numbers with a decimal comma (de_DE.UTF-8), in effect for the life of
// the object, to show that the program's own number texts keep their point. tools/run-tests builds
// the locale into the build tree (LOCPATH), so the tests run on machines without it installed.
#pragma once

#include <locale.h>

namespace orvtest {

class CommaLocaleScope {
 public:
  CommaLocaleScope();
  ~CommaLocaleScope();
  CommaLocaleScope(const CommaLocaleScope&) = delete;
  CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

  // False when the locale is not available; nothing was changed then.
  bool Active() const { return m_locale != static_cast<locale_t>(0); }

 private:
  locale_t m_locale;
  locale_t m_previous = static_cast<locale_t>(0);
};

}  // namespace orvtest
