#include "platform/CStringW.h"

CStringW::CStringW(const WCHAR* text, int length) {
  if (text != nullptr && length > 0) m_text.assign(text, static_cast<size_t>(length));
}
