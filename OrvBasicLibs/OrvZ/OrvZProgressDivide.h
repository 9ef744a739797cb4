// A progress that splits the range of a parent progress into two weighted shares, so that two
// sub-tasks that each report 0 to 100 % together move the parent once from 0 to 100 %. The divide
// itself is the progress of the first sub-task (its own Begin/SetPos/End range); the embedded slave
// (GetSlave), or the divide's second counter (SetSecondPos), drives the second share. The weight is
// the second share's part of the parent's range.
//
// The combined percentage goes straight to the parent's Report; the parent's own position is not
// touched, so the parent need not be running a range of its own.
//
// Asking a parent about cancellation can be costly (a dialog, another thread's state). When polling
// is wanted and nobody above polls already, the divide asks its parent at most once per 10 ms
// (unless the combined percentage moves) and answers its own flag in between.
//
// Typical use: SetWeight(0.2), Start(parent, 100), the divide as the progress of a reading step and
// its slave as the progress of a cache-writing step, then Finish: the parent shows the reading as
// 0 to 80 % and the writing as 80 to 100 %.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZProgressDivideSlave.h"

#include <cstdint>

class OrvZProgressDivide : public OrvZProgress, public OrvZObjContents {
 public:
  // Milliseconds between two polls of the parent's cancel state while the percentage stands still.
  static constexpr uint32_t POLL_INTERVAL_MS = 10;

  OrvZProgressDivide();
  // Unlinks the slave; a running division is not finished (the parent hears nothing more).
  ~OrvZProgressDivide() override;
  OrvZProgressDivide(const OrvZProgressDivide&) = delete;
  OrvZProgressDivide& operator=(const OrvZProgressDivide&) = delete;

  int GetKind() const override { return KIND_DIVIDE; }
  // Asks the parent unless polling (then the flag is answered as it stands); a yes sets the flag.
  bool IsCancel() override;
  // Moves the first share.
  void Report(int percent) override;
  bool IsPollingCancel() const override;

  // The second share's part of the range, kept within 0..1. Answers 0.
  int16_t SetWeight(double weight);
  // Attaches the parent and starts a division whose second counter has `steps` steps; a running
  // division is finished first. Nothing is reported yet. Answers 0.
  int16_t Start(OrvZProgress* parent, int32_t steps);
  // Moves the second counter (relative: by `position`); answers -1 when not running.
  int16_t SetSecondPos(int32_t position, bool relative = false);
  // Ends the second share at 100 % (unless cancelled) and detaches the parent; -1 when not running.
  int16_t Finish();
  // Sends the combined percentage again (a polling divide holds back the first share until then).
  void Refresh();
  // Asks the parent (unless already cancelled); a yes sets the flag, which is answered.
  bool IsParentCancel();
  // Whether the divide is to poll its parent; it does only when nobody above polls. Answers 0.
  int16_t SetCancelPolling(bool wanted);
  OrvZProgressDivideSlave* GetSlave() { return &m_slave; }

  OrvZProgress* m_pParent = nullptr;
  int32_t m_lSecondTotal = 0;
  int32_t m_lSecondPos = 0;
  int32_t m_lFirstPercent = 0;   // the last percentage of the divide's own range
  int32_t m_lSecondPercent = 0;  // the last percentage of the second share
  int32_t m_lSentPercent = 0;    // the last combined percentage handed to the parent
  uint32_t m_ulPollTick = 0;     // GetTickCount of the last poll of the parent
  bool m_bRunning = false;       // between Start and Finish
  bool m_bPolling = false;
  bool m_bPollingWanted = false;  // the last value given to SetCancelPolling
  double m_dWeight = 0.5;
  OrvZProgressDivideSlave m_slave;

 private:
  friend class OrvZProgressDivideSlave;

  // Combines the first share's percentage with `secondPercent`, sends a changed result to the
  // parent, and polls the parent's cancel state when due.
  void UpdateParent(int32_t secondPercent);
  // Polling is on when wanted, a parent exists and nobody above polls already.
  void SettlePolling();
};
