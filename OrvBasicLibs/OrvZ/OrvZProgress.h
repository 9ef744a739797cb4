// The progress-and-cancel object that long operations take as an optional argument. The operation
// announces a number of steps (Begin), moves a position (SetPos), and asks now and then whether it
// is to stop (IsCancel). The object turns positions into whole percentages and hands each change to
// the virtual Report, which dialogs, worker threads and other subsystems override; so a run sends at
// most about 101 reports however many steps it has.
//
// While a run is active it reports 1 to 99 %: 0 belongs to Begin and 100 to End, so a watcher can
// tell "started" and "finished" from any position in between. A cancelled run does not claim 100 %.
//
// The object takes no locks: it belongs to the thread that drives it. IsCancel may be asked while
// another thread sets a subclass's cancel state.
#pragma once

#include <cstdint>

class OrvZProgress {
 public:
  // Answers of GetKind.
  static constexpr int KIND_PROGRESS = 1;
  static constexpr int KIND_DIVIDE = 2;
  static constexpr int KIND_DIVIDE_SLAVE = 3;

  OrvZProgress() = default;
  // An active run ends at 100 % unless cancelled; no report is made (a subclass is already gone).
  virtual ~OrvZProgress();
  OrvZProgress(const OrvZProgress&) = default;
  OrvZProgress& operator=(const OrvZProgress&) = default;

  virtual int GetKind() const { return KIND_PROGRESS; }
  // Whether the operation is to stop: the cancelled flag here.
  virtual bool IsCancel() { return m_bCancel; }
  // Receives every changed percentage (0 at Begin, 1..99 while running, 100 at End).
  virtual void Report(int /*percent*/) {}
  // The percentage a subclass keeps for others to read; -1 when it keeps none.
  virtual int GetReportedPercent() const { return -1; }
  // Whether this object, or a progress above it, already asks its parent about cancellation at
  // intervals (so a divide below it need not poll as well).
  virtual bool IsPollingCancel() const { return false; }

  // Starts a run of `steps` steps at 0 %; a run still active ends first with 100 %. Answers 0.
  int16_t Begin(int32_t steps);
  // Moves the position (relative: by `position`); answers -1 when no run is active.
  int16_t SetPos(int32_t position, bool relative = false);
  // Changes the number of steps (relative: by `steps`); answers -1 when no run is active.
  int16_t SetTotal(int32_t steps, bool relative = false);
  // Ends the run at 100 % (nothing is reported when cancelled); answers -1 when no run is active.
  int16_t End();

  // Whole percentage of `position` out of `total`: 0 for a total of 0, otherwise truncated and kept
  // within 1..99.
  static int32_t CalcPercent(int32_t position, int32_t total);

  int32_t m_lTotal = 0;
  int32_t m_lPos = 0;
  int32_t m_lPercent = 0;  // the last reported percentage
  bool m_bActive = false;  // between Begin and End
  // While above 0, Begin, SetPos, SetTotal and End do nothing and answer 0. Owners that hand the
  // object to a nested operation whose progress must not show raise it.
  int32_t m_lSuspendCount = 0;
  bool m_bCancel = false;  // set by subclasses; stays set for the object's life

 private:
  // Stores and reports the percentage of the current position when it changed.
  void Update();
};
