// Failed-check reporting of the basic library. Every subsystem reports a failed check through
// OrvZDebug::Assert; a failed check never stops the program, it is counted.
//
// This is the first, small form of the facility: checks are counted per reporting function and the
// total is kept. The assert log, trace output and debug file come with the string classes.
#pragma once

#include <cstdint>

class OrvZDebug {
 public:
  // Reports a check: nothing happens when `ok` is non-zero.
  static void Assert(int ok, const char* file, int line, const char* message = nullptr, bool silent = true,
                     uint64_t key = 0, const char* detail = nullptr, const char* function = nullptr);

  // Number of failed checks reported so far.
  static int32_t GetFailedTotal();
  // Number of failed checks reported with this function name (null: reports without one).
  static int32_t GetFailedCount(const char* function);
  // Message of the most recent failed check reported with this function name ("" when none).
  static const char* GetLastMessage(const char* function);
};
