#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"

#include <vector>

OrvZFileAccessLock::OrvZFileAccessLock() = default;

OrvZFileAccessLock::~OrvZFileAccessLock() = default;

bool OrvZFileAccessLock::IsCancel() {
  m_stateLock.LockRecursive(140, nullptr);
  const bool stop = m_bStop != 0;
  m_stateLock.UnlockRecursive();
  return stop;
}

bool OrvZFileAccessLock::AddElm(const OrvZObjContainer<OrvZFileAccessElm>& element) {
  m_stateLock.LockRecursive(__LINE__, "OrvZFileAccessLock");
  const bool added = m_bStop == 0 && m_elements.AddTail(element) >= 0;
  m_stateLock.UnlockRecursive();
  return added;
}

void OrvZFileAccessLock::RemoveElm(const OrvZObjContainer<OrvZFileAccessElm>& element) {
  OrvZObjContents* entry = element.m_pContents.load(std::memory_order_acquire);
  m_stateLock.LockRecursive(__LINE__, "OrvZFileAccessLock");
  for (int32_t i = 0; i < m_elements.GetCount(); ++i) {
    const OrvZObjContainer<OrvZFileAccessElm>* held = m_elements.GetAt(i);
    if (held != nullptr && held->m_pContents.load(std::memory_order_acquire) == entry) {
      m_elements.RemoveAt(i);
      break;
    }
  }
  m_stateLock.UnlockRecursive();
  if (entry != nullptr) static_cast<OrvZFileAccessElm*>(entry)->Detach();
}

bool OrvZFileAccessLock::SuspendAll() {
  std::vector<OrvZObjContainer<OrvZFileAccessElm>> users;
  m_stateLock.LockRecursive(__LINE__, "OrvZFileAccessLock");
  for (int32_t i = 0; i < m_elements.GetCount(); ++i) {
    const OrvZObjContainer<OrvZFileAccessElm>* held = m_elements.GetAt(i);
    if (held != nullptr) users.push_back(*held);
  }
  m_stateLock.UnlockRecursive();
  bool all = true;
  for (const auto& user : users) {
    auto* entry = static_cast<OrvZFileAccessElm*>(user.m_pContents.load(std::memory_order_acquire));
    if (entry != nullptr && !entry->SuspendOwner()) all = false;
  }
  return all;
}
