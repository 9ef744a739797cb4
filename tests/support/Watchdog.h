// Ends the test process with a message when a test does not finish in time, so that a deadlock
// fails the run instead of hanging it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvtest {

class Watchdog {
 public:
  explicit Watchdog(int seconds, const char* what);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};

// Waits (yielding) until `condition()` holds; the watchdog of the test bounds the wait.
template <class Condition>
void WaitUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

}  // namespace orvtest
