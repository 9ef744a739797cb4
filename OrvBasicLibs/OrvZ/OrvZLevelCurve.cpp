#include "OrvBasicLibs/OrvZ/OrvZLevelCurve.h"

#include "platform/Memory.h"

#include <cmath>
#include <cstring>

void* OrvZLevelCurve::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZLevelCurve::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZLevelCurve::OrvZLevelCurve() = default;

OrvZLevelCurve::~OrvZLevelCurve() { FreeTable(); }

void OrvZLevelCurve::FreeTable() {
  if (m_bOwnsTable && m_pTable != nullptr) platform::HeapFree(m_pTable);
  m_pTable = nullptr;
  m_bOwnsTable = false;
}

int16_t OrvZLevelCurve::Set(double gamma, double inMin, double inMax, double outMin, double outMax, int32_t tableSize) {
  const double inSpan = inMax - inMin;
  const double outSpan = outMax - outMin;
  uint16_t* table = nullptr;
  if (gamma != 1.0) {
    // A table of one entry would divide by zero when filled; none at all would be read past.
    if (tableSize < 2) return -10001;
    table = static_cast<uint16_t*>(platform::HeapAllocate(sizeof(uint16_t) * static_cast<size_t>(tableSize)));
    if (table == nullptr) return -10003;
    const double last = static_cast<double>(tableSize - 1);
    for (int32_t j = 0; j < tableSize; ++j) {
      double v = std::trunc(std::pow(j / last, gamma) * 65535.0);
      if (!(v >= 0.0)) v = 0.0;  // also NaN
      if (v > 65535.0) v = 65535.0;
      table[j] = static_cast<uint16_t>(v);
    }
  }

  m_dGamma = gamma;
  m_dInMin = inMin;
  m_dInMax = inMax;
  m_dOutMin = outMin;
  m_dOutMax = outMax;
  m_dInSpan = inSpan;
  m_dOutSpan = outSpan;
  m_dSlope = outSpan / inSpan;
  m_bActive = inMin != outMin || inMax != outMax;
  FreeTable();
  if (table == nullptr) {
    m_lTableSize = 0;
    return 0;
  }
  m_bActive = true;
  m_pTable = table;
  m_bOwnsTable = true;
  m_lTableSize = tableSize;
  m_dTableScale = (tableSize - 1) / inSpan;
  m_dTableValueScale = outSpan / 65535.0;
  return 0;
}

OrvZLevelCurve* OrvZLevelCurve::Clone() const {
  OrvZLevelCurve* copy = new OrvZLevelCurve;
  if (copy == nullptr) return nullptr;
  if (m_pTable != nullptr) {
    const size_t bytes = sizeof(uint16_t) * static_cast<size_t>(m_lTableSize);
    copy->m_pTable = static_cast<uint16_t*>(platform::HeapAllocate(bytes));
    if (copy->m_pTable == nullptr) {
      delete copy;
      return nullptr;
    }
    std::memcpy(copy->m_pTable, m_pTable, bytes);
    copy->m_bOwnsTable = true;
  }
  copy->m_bActive = m_bActive;
  copy->m_lTableSize = m_lTableSize;
  copy->m_dGamma = m_dGamma;
  copy->m_dInMin = m_dInMin;
  copy->m_dInMax = m_dInMax;
  copy->m_dOutMin = m_dOutMin;
  copy->m_dOutMax = m_dOutMax;
  copy->m_dInSpan = m_dInSpan;
  copy->m_dOutSpan = m_dOutSpan;
  copy->m_dTableScale = m_dTableScale;
  copy->m_dTableValueScale = m_dTableValueScale;
  copy->m_dSlope = m_dSlope;
  return copy;
}
