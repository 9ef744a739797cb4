// The wide string of the framework, as far as the program uses it: a copy of a wide text of a
// given length, its length and its units. It is the bridge through which byte strings hand their
// text to wide-text interfaces.
#pragma once

#include "platform/WinTypes.h"

#include <string>

class CStringW {
 public:
  CStringW() = default;
  // Copies `length` units of `text`, terminators included; a null text or a length below 1 gives
  // an empty string.
  CStringW(const WCHAR* text, int length);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  // The units with a terminator behind them; valid until the string changes or goes.
  const WCHAR* GetString() const { return m_text.c_str(); }
  bool IsEmpty() const { return m_text.empty(); }

 private:
  std::u16string m_text;
};
