// Counting semaphore with a maximum count. A release that would pass the maximum fails and the
// signal is lost, as with the kernel semaphore: with counts 1 and 1 it is a binary wait object
// that starts signalled.
#pragma once

#include "platform/CSyncObject.h"

#include <condition_variable>
#include <mutex>

class CSemaphore : public CSyncObject {
 public:
  explicit CSemaphore(LONG initialCount = 1, LONG maximumCount = 1);

  BOOL Lock(DWORD timeout = INFINITE) override;
  // Adds 1 to the count; FALSE (and no change) when the count is at its maximum.
  BOOL Unlock() override;
  // Adds `count`; FALSE and no change when that would pass the maximum or count is not positive.
  BOOL Unlock(LONG count, LONG* previousCount);

 private:
  std::mutex m_mutex;
  std::condition_variable m_signal;
  LONG m_count;
  LONG m_maximum;
};
