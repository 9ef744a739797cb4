// Bare spin lock on one word, used inside the library lock itself (waiter registration, the
// wait-object pool). 0 is free, 1 is held; any other value means the memory was overwritten.
#pragma once

#include "platform/Threads.h"

#include <atomic>
#include <cstdint>

class OrvZSemaphoreXSpin {
 public:
  OrvZSemaphoreXSpin() = default;
  OrvZSemaphoreXSpin(const OrvZSemaphoreXSpin&) = delete;
  OrvZSemaphoreXSpin& operator=(const OrvZSemaphoreXSpin&) = delete;

  // Spins until taken: a pause pair after each failed try, then a yield (a 1 ms sleep on a
  // single-processor machine).
  void Lock();
  void Unlock();

  // Reports a lock word that holds neither 0 nor 1.
  static void ErrorFunc4Lock(const std::atomic<int32_t>* word, int32_t value);

  // One try on a lock word: when it reads 0, exchange it with 1. After a failed try the thread
  // pauses twice when the word was held, or reports the overwritten word; it then carries on as if
  // the word were held.
  static bool Try(std::atomic<int32_t>& word) {
    int32_t seen = word.load(std::memory_order_relaxed);
    if (seen == 0) {
      seen = word.exchange(1, std::memory_order_acquire);
      if (seen == 0) return true;
    }
    if (seen == 1) {
      YieldProcessor();
      YieldProcessor();
    } else {
      ErrorFunc4Lock(&word, seen);
    }
    return false;
  }

  std::atomic<int32_t> m_lWord{0};
};
