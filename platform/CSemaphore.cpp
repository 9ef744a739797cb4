#include "platform/CSemaphore.h"

#include "platform/Clock.h"

CSemaphore::CSemaphore(LONG initialCount, LONG maximumCount)
    : m_count(initialCount < 0 ? 0 : initialCount), m_maximum(maximumCount < 1 ? 1 : maximumCount) {
  if (m_count > m_maximum) m_count = m_maximum;
}

BOOL CSemaphore::Lock(DWORD timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  bool acquired;
  if (timeout == 0) {
    acquired = m_count > 0;
  } else {
    acquired = platform::GetClock().WaitFor(m_signal, lock, timeout, [this] { return m_count > 0; });
  }
  if (!acquired) return FALSE;
  --m_count;
  return TRUE;
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG count, LONG* previousCount) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (count <= 0 || count > m_maximum - m_count) return FALSE;
    if (previousCount != nullptr) *previousCount = m_count;
    m_count += count;
  }
  m_signal.notify_all();
  return TRUE;
}
