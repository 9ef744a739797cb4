#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"

#include "OrvBasicLibs/OrvZ/OrvZFileAccessObj.h"
#include "platform/Threads.h"

OrvZFileAccessElm::OrvZFileAccessElm() = default;

OrvZFileAccessElm::OrvZFileAccessElm(const OrvZString& text, DWORD threadId, OrvZFileAccessObj* accessObj)
    : m_text(text), m_ulThreadId(threadId != 0 ? threadId : GetCurrentThreadId()), m_pAccessObj(accessObj) {}

OrvZFileAccessElm::~OrvZFileAccessElm() = default;

void OrvZFileAccessElm::Detach() {
  m_lock.LockRecursive(__LINE__, "OrvZFileAccessElm");
  m_pAccessObj = nullptr;
  m_lock.UnlockRecursive();
}

bool OrvZFileAccessElm::SuspendOwner() {
  m_lock.LockRecursive(__LINE__, "OrvZFileAccessElm");
  const bool suspended = m_pAccessObj == nullptr || m_pAccessObj->SuspendAccess();
  m_lock.UnlockRecursive();
  return suspended;
}
