// Throttles a busy thread so that the engine takes only a configured share of the processor: the
// image servers' progress steps call Throttle, and it sleeps in short slices in proportion to the
// time worked since the statistics were last restarted.
//
// Times come from the performance counter (platform::Clock). The object is used by one thread at a
// time and locks nothing.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvYActiveSleep : public OrvZObjContents {
 public:
  OrvYActiveSleep();
  ~OrvYActiveSleep() override;

  // One check; the caller calls it each time its call counter reaches the calls per check (and
  // resets the counter). Sleeps (at most the longest sleep) while the time slept falls short of the
  // share not to be worked; with nothing owed it yields at most once per check interval. A pause of
  // the reset gap or more (not counted as work), or 10 s of work, restarts the statistics. The
  // calls per check adapt so that checks come about every half check interval.
  void Throttle();

  int32_t m_lWorkPercent = 100;      // share of time the thread may work; 100: no throttling
  int32_t m_lCheckInterval = 50000;  // µs: the measuring window, and the least time between two yields
  int32_t m_lResetGap = 100000;      // µs: a pause this long restarts the statistics
  int32_t m_lLongestSleep = 5000;    // µs: cap of one sleep
  int64_t m_llLastCheck = 0;         // counter value of the previous check; 0: none yet
  int64_t m_llLastSleepEnd = 0;      // counter value at the end of the previous sleep; 0: none yet
  int32_t m_lCallsPerCheck = 1;      // progress steps between checks (1..100)
  int32_t m_lCallCounter = 0;        // progress steps since the last check, counted by the caller
  int64_t m_llWorked = 0;            // µs between checks since the last restart
  int64_t m_llSlept = 0;             // µs slept since the last restart
};
