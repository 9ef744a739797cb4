// The second part of an OrvZProgressDivide, as an object of its own: it is handed to the sub-task
// that covers the second share of the parent's range, while the divide itself is handed to the
// sub-task of the first share. Its percentages go to the divide that embeds it, and its cancel
// question goes to that divide's parent.
//
// A slave lives inside its divide; the divide clears the link when it goes, so a slave that
// outlives the link only answers "not cancelled" and reports nowhere.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

class OrvZProgressDivide;

class OrvZProgressDivideSlave : public OrvZProgress, public OrvZObjContents {
 public:
  explicit OrvZProgressDivideSlave(OrvZProgressDivide* master = nullptr) : m_pMaster(master) {}
  ~OrvZProgressDivideSlave() override;
  OrvZProgressDivideSlave(const OrvZProgressDivideSlave&) = delete;
  OrvZProgressDivideSlave& operator=(const OrvZProgressDivideSlave&) = delete;

  int GetKind() const override { return KIND_DIVIDE_SLAVE; }
  // The master's parent decides (and a yes cancels the master); the master's flag is answered.
  bool IsCancel() override;
  // Moves the second share of the master.
  void Report(int percent) override;
  bool IsPollingCancel() const override;

  OrvZProgressDivide* m_pMaster;
};
