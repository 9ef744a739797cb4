#include "OrvBasicLibs/OrvZ/OrvZTextStreamZString.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cstring>

int32_t OrvZTextStreamZString::Write(const OrvZString& text) {
  *this += text;
  return 0;
}

int32_t OrvZTextStreamZString::Length() {
  if (m_lLength == -1) {
    OrvZSemaphoreXLocker locker(&lock, 346, nullptr);
    m_lLength = static_cast<int32_t>(std::strlen(this->text));
  }
  return m_lLength;
}

char OrvZTextStreamZString::Peek() {
  if (m_lPosition >= Length()) return 0;
  OrvZSemaphoreXLocker locker(&lock, 365, nullptr);
  return this->text[m_lPosition];
}

int16_t OrvZTextStreamZString::Move(int32_t count) {
  const int64_t target = static_cast<int64_t>(m_lPosition) + count;
  if (target < 0 || target > Length()) return RESULT_FAILED;
  m_lPosition = static_cast<int32_t>(target);
  return RESULT_OK;
}
