#include "OrvBasicLibs/OrvZ/OrvZDualProgress.h"

bool OrvZDualProgress::IsCancel() {
  // Both are asked, so that each can note a cancellation it finds in its own parents.
  const bool first = m_pFirst != nullptr && m_pFirst->IsCancel();
  const bool second = m_pSecond != nullptr && m_pSecond->IsCancel();
  return first || second;
}

void OrvZDualProgress::Report(int percent) {
  if (m_pFirst != nullptr) m_pFirst->Report(percent);
}
