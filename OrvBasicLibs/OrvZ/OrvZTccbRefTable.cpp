#include "OrvBasicLibs/OrvZ/OrvZTccbRefTable.h"

#include "platform/Memory.h"

#include <cstring>

namespace {
constexpr int32_t kGrowStep = 1024;
}

OrvZTccbRefTable::~OrvZTccbRefTable() { platform::HeapFree(m_pPairs); }

int16_t OrvZTccbRefTable::FindHandle(int32_t handle, int32_t* position) const {
  for (int32_t i = 0; i < m_lCount; ++i) {
    if (m_pPairs[i].handle == handle) {
      *position = m_pPairs[i].position;
      return 0;
    }
  }
  return -1;
}

int16_t OrvZTccbRefTable::FindPosition(int32_t position, int32_t* handle) const {
  for (int32_t i = 0; i < m_lCount; ++i) {
    if (m_pPairs[i].position == position) {
      *handle = m_pPairs[i].handle;
      return 0;
    }
  }
  return -1;
}

int16_t OrvZTccbRefTable::Add(int32_t handle, int32_t position) {
  if (m_lCount == m_lCapacity) {
    if (m_lCapacity > INT32_MAX / static_cast<int32_t>(sizeof(Pair)) - kGrowStep) return -1;
    const int32_t capacity = m_lCapacity + kGrowStep;
    auto* pairs = static_cast<Pair*>(platform::HeapAllocate(static_cast<size_t>(capacity) * sizeof(Pair)));
    if (pairs == nullptr) return -1;
    if (m_lCount > 0) std::memcpy(pairs, m_pPairs, static_cast<size_t>(m_lCount) * sizeof(Pair));
    platform::HeapFree(m_pPairs);
    m_pPairs = pairs;
    m_lCapacity = capacity;
  }
  m_pPairs[m_lCount++] = {handle, position};
  return 0;
}

void OrvZTccbRefTable::Truncate(int32_t count) {
  if (count >= 0 && count < m_lCount) m_lCount = count;
}
