#include "OrvBasicLibs/OrvZ/OrvZContainerHolder.h"

#include "platform/Memory.h"

#include <cstring>

OrvZContainerHolder::~OrvZContainerHolder() { Clear(); }

bool OrvZContainerHolder::AddElement(OrvZContainer* element) {
  if (element == nullptr) return false;
  if (m_lCount >= m_lCapacity) {
    const int32_t capacity = m_lCount + 10;
    auto** grown = static_cast<OrvZContainer**>(platform::HeapAllocate(sizeof(OrvZContainer*) * capacity));
    if (grown == nullptr) {
      delete element;
      return false;
    }
    if (m_lCount > 0) std::memcpy(grown, m_ppElements, sizeof(OrvZContainer*) * m_lCount);
    platform::HeapFree(m_ppElements);
    m_ppElements = grown;
    m_lCapacity = capacity;
  }
  m_ppElements[m_lCount++] = element;
  return true;
}

OrvZContainer* OrvZContainerHolder::GetElement(int32_t index) const {
  if (index < 0 || index >= m_lCount) return nullptr;
  return m_ppElements[index];
}

void OrvZContainerHolder::Clear() {
  for (int32_t i = 0; i < m_lCount; ++i) delete m_ppElements[i];
  platform::HeapFree(m_ppElements);
  m_ppElements = nullptr;
  m_lCount = 0;
  m_lCapacity = 0;
}

void OrvZContainerHolder::RemoveAt(int32_t index) {
  if (index < 0 || index >= m_lCount) return;
  delete m_ppElements[index];
  for (int32_t i = index; i + 1 < m_lCount; ++i) m_ppElements[i] = m_ppElements[i + 1];
  --m_lCount;
}
