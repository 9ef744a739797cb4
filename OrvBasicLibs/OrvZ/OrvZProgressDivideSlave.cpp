#include "OrvBasicLibs/OrvZ/OrvZProgressDivideSlave.h"

#include "OrvBasicLibs/OrvZ/OrvZProgressDivide.h"

OrvZProgressDivideSlave::~OrvZProgressDivideSlave() { m_pMaster = nullptr; }

bool OrvZProgressDivideSlave::IsCancel() {
  if (m_pMaster == nullptr) return false;
  OrvZProgress* parent = m_pMaster->m_pParent;
  if (parent != nullptr && !m_pMaster->m_bCancel && parent->IsCancel()) m_pMaster->m_bCancel = true;
  return m_pMaster->m_bCancel;
}

void OrvZProgressDivideSlave::Report(int percent) {
  if (m_pMaster != nullptr) m_pMaster->UpdateParent(percent);
}

bool OrvZProgressDivideSlave::IsPollingCancel() const { return m_pMaster != nullptr && m_pMaster->IsPollingCancel(); }
