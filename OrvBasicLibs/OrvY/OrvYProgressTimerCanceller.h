// A progress object whose stop query answers yes once a time limit has passed since it was armed:
// an operation that polls its progress for cancellation thereby gives up after the limit. Users set
// the armed time and the limit directly and read the cancelled flag afterwards; once it said yes it
// stays cancelled.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

#include <cstdint>

class OrvYProgressTimerCanceller : public OrvZProgress {
 public:
  static constexpr int KIND_TIMER_CANCELLER = 10;

  OrvYProgressTimerCanceller();
  ~OrvYProgressTimerCanceller() override;

  int GetKind() const override { return KIND_TIMER_CANCELLER; }
  // True when cancelled before; false while not armed or while fewer microseconds than the limit
  // have passed since the armed time; otherwise it becomes cancelled (a limit of 0 or less cancels
  // at the first query).
  bool IsCancel() override;
  // It answers cancellation by itself, so operations below it need not poll a parent.
  bool IsPollingCancel() const override { return true; }

  // Performance-counter value when armed (QueryPerformanceCounter); 0: not armed.
  int64_t m_llArmedTime = 0;
  int64_t m_llTimeLimit = 0;  // µs
  bool m_bCancelled = false;
};
