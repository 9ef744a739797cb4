#include "OrvBasicLibs/OrvZ/OrvZPtrArrayBase.h"

#include <new>

OrvZPtrArrayBase::OrvZPtrArrayBase() : m_list(new (std::nothrow) OrvZList) {}

OrvZPtrArrayBase::~OrvZPtrArrayBase() {
  // The virtual RemoveAt is gone at this point; the list deletes the nodes (never their objects).
  if (m_list.Get() != nullptr) m_list->RemoveAll();
}

int32_t OrvZPtrArrayBase::GetCount() const { return m_list.Get() != nullptr ? m_list->GetCount() : 0; }

OrvZListElement* OrvZPtrArrayBase::GetAt(int32_t index) const {
  return m_list.Get() != nullptr ? m_list->GetAt(index) : nullptr;
}

OrvZListElement* OrvZPtrArrayBase::DetachAt(int32_t index) {
  return m_list.Get() != nullptr ? m_list->DetachAt(index) : nullptr;
}

int16_t OrvZPtrArrayBase::InsertAt(OrvZListElement* node, int32_t index) {
  if (m_list.Get() == nullptr) return ORVZ_LIST_INSERT_RANGE;
  return m_list->InsertAt(node, index);
}

bool OrvZPtrArrayBase::AddTail(OrvZListElement* node) {
  if (m_list.Get() == nullptr) return false;
  m_list->AddTail(node);
  return true;
}

void OrvZPtrArrayBase::RemoveAll() {
  const int32_t count = GetCount();
  for (int32_t k = 0; k < count; ++k) RemoveAt(0);
}
