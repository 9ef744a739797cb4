#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

namespace {

// Relative moves wrap like the 32-bit registers they were written for instead of overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

OrvZProgress::~OrvZProgress() {
  if (m_bActive && m_lSuspendCount < 1) {
    if (!m_bCancel) m_lPercent = 100;
    m_bActive = false;
  }
}

int32_t OrvZProgress::CalcPercent(int32_t position, int32_t total) {
  if (total == 0) return 0;
  const int64_t q = static_cast<int64_t>(position) * 100 / total;
  if (q < 1) return 1;
  if (q > 99) return 99;
  return static_cast<int32_t>(q);
}

void OrvZProgress::Update() {
  const int32_t percent = CalcPercent(m_lPos, m_lTotal);
  if (percent == m_lPercent) return;
  m_lPercent = percent;
  Report(percent);
}

int16_t OrvZProgress::Begin(int32_t steps) {
  if (m_lSuspendCount > 0) return 0;
  if (m_bActive && !m_bCancel) {
    m_lPercent = 100;
    Report(100);
  }
  m_lTotal = steps;
  m_bActive = true;
  m_lPos = 0;
  m_lPercent = 0;
  Report(0);
  return 0;
}

int16_t OrvZProgress::SetPos(int32_t position, bool relative) {
  if (m_lSuspendCount > 0) return 0;
  if (!m_bActive) return -1;
  if (relative) {
    if (position == 0) return 0;
    position = WrappingSum(position, m_lPos);
  }
  if (position == m_lPos) return 0;
  m_lPos = position;
  Update();
  return 0;
}

int16_t OrvZProgress::SetTotal(int32_t steps, bool relative) {
  if (m_lSuspendCount > 0) return 0;
  if (!m_bActive) return -1;
  if (relative) {
    if (steps == 0) return 0;
    steps = WrappingSum(steps, m_lTotal);
  }
  m_lTotal = steps;
  Update();
  return 0;
}

int16_t OrvZProgress::End() {
  if (m_lSuspendCount > 0) return 0;
  if (!m_bActive) return -1;
  if (!m_bCancel) {
    m_lPercent = 100;
    Report(100);
  }
  m_bActive = false;
  return 0;
}
