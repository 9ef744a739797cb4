// The framework's time value as the program reads it from file statuses: seconds since
// 1970-01-01 00:00:00 UTC in 64 bits.
#pragma once

#include <cstdint>

class CTime {
 public:
  CTime() = default;
  explicit CTime(int64_t seconds) : m_time(seconds) {}
  int64_t GetTime() const { return m_time; }

 private:
  int64_t m_time = 0;
};
