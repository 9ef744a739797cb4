// A progress that shows its percentages through one progress and stops when either of two asks it
// to: an operation that works for one caller but must also end when a second party (a shutdown, a
// second dialog) cancels. A missing progress counts as "not cancelled"; the two are not owned.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

class OrvZDualProgress : public OrvZProgress {
 public:
  explicit OrvZDualProgress(OrvZProgress* first = nullptr, OrvZProgress* second = nullptr)
      : m_pFirst(first), m_pSecond(second) {}

  // First is asked, then second (always both); true when either says so.
  bool IsCancel() override;
  // Forwards to first.
  void Report(int percent) override;

  OrvZProgress* m_pFirst;
  OrvZProgress* m_pSecond;
};
