#include "tests/support/Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace orvtest {

Watchdog::Watchdog(int seconds, const char* what)
    : m_thread([this, seconds, what] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The real clock on purpose: a fake clock installed by the test must not stop the watchdog.
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
          std::fprintf(stderr, "watchdog: '%s' did not finish within %d s\n", what, seconds);
          std::fflush(stderr);
          std::abort();
        }
      }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
  }
  m_done.notify_all();
  m_thread.join();
}

}  // namespace orvtest
