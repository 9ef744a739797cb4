// Check points for locks left taken. An owner embeds one checker and calls it where its thread
// should hold no registered lock (Check0) or the same registered locks as at its previous check
// (Check); the registered locks are those of one list of the lock registry (OrvZSemaphoreX). A
// finding goes to the trace ring (what is held, by whom, taken where) and to the assert log.
//
// The checks run only while the diagnostics are switched on, since each walks a whole list under
// its lock. With the hold switch on as well, a thread that reported stays held right there, so
// that a developer can attach a debugger and look at it; ReleaseHeldThreads lets every held thread
// go on (and turns the holding off until SetHold arms it again), and so does SetHold(false).
#pragma once

#include <cstdint>

struct OrvZSemaphoreXCheckUnlockMiss {
  // Reports when the calling thread holds any member of list `listIndex`. `caller` names the check
  // point in the report (may be null); the two values are the caller's own (return codes, stages).
  void Check0(int32_t listIndex, const char* caller, int32_t value0, int32_t value1);
  // Reports when the number of members of list `listIndex` the calling thread holds, or the sum of
  // their recursion counts, changed since this checker's previous check; then takes the current
  // figures as the baseline. The first check only records.
  void Check(int32_t listIndex, const char* caller, int32_t value0, int32_t value1);

  // Process-wide switches (off at start); each setter answers the value it replaced.
  static bool SetDiagnostics(bool on);
  // On: a reporting thread is held until released, and both hold flags are armed again. Off:
  // nobody is held any more; held threads go on.
  static bool SetHold(bool on);
  // Clears both hold flags: every held thread goes on, and later reports hold nobody until
  // SetHold(true).
  static void ReleaseHeldThreads();
  // Number of threads held at this moment.
  static int32_t GetHeldThreadCount();

  int32_t m_lBaseCount = -1;  // held members at the previous Check; -1: no baseline yet
  int32_t m_lBaseTotal = -1;  // their recursion counts summed; -1: no baseline yet
  uint8_t m_bDisabled = 0;    // a disabled checker does nothing
};
