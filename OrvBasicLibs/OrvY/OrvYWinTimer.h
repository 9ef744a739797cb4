// The registered part of a timer (OrvYTimerBase): the loop timer id, the start time and the state
// that the timer thread acts on. It is a shared object held by its timer and by the process-wide
// registry (OrvYTimerOwner), so a tick or idle pass that meets it after its timer closed can still
// read it, stop its loop timer and take it out of the registry.
//
// States: idle (1) -> running (2) by Start on the timer thread; idle -> start pending (3) by Start
// elsewhere or when the loop timer cannot be set; start pending -> running by the idle pass;
// running or start pending -> idle by Stop and by the first tick of a one-shot timer; any -> kill
// pending (4) by a detach off the timer thread while a loop timer exists; kill pending -> idle by
// the idle pass.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvYTimerBase;

class OrvYWinTimer : public OrvZObjContents {
 public:
  static constexpr int32_t STATE_IDLE = 1;
  static constexpr int32_t STATE_RUNNING = 2;
  static constexpr int32_t STATE_START_PENDING = 3;
  static constexpr int32_t STATE_KILL_PENDING = 4;

  explicit OrvYWinTimer(OrvYTimerBase* owner);
  ~OrvYWinTimer() override;

  // Sets the loop timer on the timer thread (0; -1 when it cannot be set, the state is then start
  // pending), or parks the start for the idle pass elsewhere (0).
  int32_t Start(int32_t firstDelay, int32_t period);
  // State idle; on the timer thread the loop timer is killed. False while a loop timer remains
  // (off the timer thread: its ticks are ignored and the first one kills it).
  bool Stop();
  // The owner lets go: the loop timer is killed (timer thread) or its kill parked; without a loop
  // timer the part leaves the registry.
  void Detach();

  // Timer thread only: kills the loop timer and forgets its id (when the kill succeeds).
  void KillLoopTimer();
  // Milliseconds since the last start.
  int64_t MillisecondsSinceStart() const;

  OrvZSemaphoreX m_lock;  // taken recursively; guards the fields below
  int32_t m_lFirstDelay = 0;
  int32_t m_lPeriod = 0;
  UINT_PTR m_uTimerId = 0;    // 0: none
  int64_t m_llStartTime = 0;  // performance-counter value
  int32_t m_lState = STATE_IDLE;
  OrvYTimerBase* m_pOwner;  // null once the owner closed the timer
};
