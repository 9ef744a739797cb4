// A one-shot or periodic callback on the user-interface thread, for any object and without a
// window: the application's operation queue, delayed panel updates, preview refreshes and the
// progress indicator run on such timers.
//
// A timer may be started, stopped and closed from any thread, but the loop timers behind it
// (SetTimer, platform/MessageLoop.h) are set and killed only on the timer thread that the engine
// records at start-up (OrvYSetTimerThread): a request from another thread is parked in the timer's
// registered part (OrvYWinTimer) and carried out by the next idle pass of the timer thread
// (OrvYProcessTimersOnIdle). The idle pass also delivers a one-shot timer that is due while its
// tick is held back (a modal loop, a busy queue).
//
// OnTimer runs on the timer thread while the timer's registered part is locked (recursively), so
// the callback may start, stop or close its own timer, and a Close from another thread waits for a
// callback in progress. Derived classes close the timer in their own destructor.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvYWinTimer;

class OrvYTimerBase : public OrvZObjContents {
 public:
  OrvYTimerBase();
  // Closes the timer.
  ~OrvYTimerBase() override;

  // (Re)starts the timer: first tick after `firstDelay` ms, then every `period` ms (0: one tick).
  // A running timer is stopped first. A closed timer stays closed; when the registered part cannot
  // be made, the timer stays inactive.
  void Start(int32_t firstDelay, int32_t period, void* userData = nullptr);
  void Stop();
  // True while the timer runs or waits for the idle pass to start it.
  bool IsRunning();
  // Stops the timer for good and detaches it from the registry.
  void Close();

  // The tick, on the timer thread.
  virtual void OnTimer() = 0;

  // The fields below are written under the registered part's lock and read there by the timer
  // thread.
  void* m_pUserData = nullptr;
  bool m_bFirstTickPending = false;  // set by Start, cleared when the first tick is delivered
  int32_t m_lFirstDelay = 0;
  int32_t m_lPeriod = 0;

  OrvZSemaphoreX m_lock;  // guards closing
  std::atomic<bool> m_bClosed{false};
  OrvZObjContainer<OrvYWinTimer> m_winTimer;  // made by the first Start

 private:
  OrvYWinTimer* WinTimer() const;
};
