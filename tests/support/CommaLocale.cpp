#include "tests/support/CommaLocale.h"

namespace orvtest {

CommaLocaleScope::CommaLocaleScope() : m_locale(newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0))) {
  if (Active()) m_previous = uselocale(m_locale);
}

CommaLocaleScope::~CommaLocaleScope() {
  if (!Active()) return;
  uselocale(m_previous);
  freelocale(m_locale);
}

}  // namespace orvtest
