#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"

OrvZFileAccessLock::OrvZFileAccessLock() = default;

OrvZFileAccessLock::~OrvZFileAccessLock() = default;

bool OrvZFileAccessLock::IsCancel() {
  m_stateLock.LockRecursive(140, nullptr);
  const bool stop = m_bStop != 0;
  m_stateLock.UnlockRecursive();
  return stop;
}
