#include "OrvBasicLibs/OrvZ/OrvZProgressDivide.h"

#include "platform/Clock.h"

#include <cmath>

namespace {

int32_t ToInt32Clamped(double value) {
  if (value < -2147483648.0) return INT32_MIN;
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

OrvZProgressDivide::OrvZProgressDivide() : m_slave(this) {}

OrvZProgressDivide::~OrvZProgressDivide() { m_slave.m_pMaster = nullptr; }

void OrvZProgressDivide::UpdateParent(int32_t secondPercent) {
  if (m_pParent == nullptr) return;
  const int32_t combined =
      ToInt32Clamped(std::floor((1.0 - m_dWeight) * m_lFirstPercent + m_dWeight * secondPercent + 0.5));
  if (combined != m_lSentPercent && m_pParent->m_lSuspendCount < 1) m_pParent->Report(combined);
  if (m_bPolling) {
    const uint32_t now = GetTickCount();
    if (now - m_ulPollTick > POLL_INTERVAL_MS || combined != m_lSentPercent) {
      if (!m_bCancel && m_pParent->IsCancel()) m_bCancel = true;
      m_ulPollTick = now;
    }
  }
  m_lSentPercent = combined;
  m_lSecondPercent = secondPercent;
}

void OrvZProgressDivide::SettlePolling() {
  m_bPolling = m_bPollingWanted && m_pParent != nullptr && !m_pParent->IsPollingCancel();
}

void OrvZProgressDivide::Report(int percent) {
  if (m_pParent == nullptr) return;
  m_lFirstPercent = percent;
  if (!m_bPolling) UpdateParent(m_lSecondPercent);
}

bool OrvZProgressDivide::IsCancel() {
  if (!m_bPolling && !m_bCancel && m_pParent != nullptr && m_pParent->IsCancel()) m_bCancel = true;
  return m_bCancel;
}

bool OrvZProgressDivide::IsPollingCancel() const {
  if (m_bPolling) return true;
  return m_pParent != nullptr && m_pParent->IsPollingCancel();
}

int16_t OrvZProgressDivide::SetWeight(double weight) {
  if (weight < 0.0) {
    m_dWeight = 0.0;
  } else if (weight > 1.0) {
    m_dWeight = 1.0;
  } else {
    m_dWeight = weight;
  }
  return 0;
}

int16_t OrvZProgressDivide::Start(OrvZProgress* parent, int32_t steps) {
  if (m_bRunning) Finish();
  m_pParent = parent;
  m_bRunning = true;
  m_lSecondTotal = steps;
  m_lSecondPos = 0;
  m_lFirstPercent = 0;
  m_lSecondPercent = 0;
  m_lSentPercent = 0;
  m_ulPollTick = 0;
  if (!m_bCancel && m_pParent != nullptr && m_pParent->IsCancel()) m_bCancel = true;
  SettlePolling();
  return 0;
}

int16_t OrvZProgressDivide::SetSecondPos(int32_t position, bool relative) {
  if (!m_bRunning) return -1;
  if (relative) {
    if (position == 0) return 0;
    position = static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(m_lSecondPos));
  }
  if (position == m_lSecondPos) {
    if (m_bPolling) UpdateParent(m_lSecondPercent);
    return 0;
  }
  m_lSecondPos = position;
  const int32_t percent = CalcPercent(m_lSecondPos, m_lSecondTotal);
  if (percent != m_lSecondPercent || m_bPolling) UpdateParent(percent);
  return 0;
}

int16_t OrvZProgressDivide::Finish() {
  if (!m_bRunning) return -1;
  if (!m_bCancel) UpdateParent(100);
  m_pParent = nullptr;
  m_bRunning = false;
  return 0;
}

void OrvZProgressDivide::Refresh() { UpdateParent(m_lSecondPercent); }

bool OrvZProgressDivide::IsParentCancel() {
  if (m_pParent != nullptr && !m_bCancel && m_pParent->IsCancel()) m_bCancel = true;
  return m_bCancel;
}

int16_t OrvZProgressDivide::SetCancelPolling(bool wanted) {
  m_bPollingWanted = wanted;
  SettlePolling();
  return 0;
}
