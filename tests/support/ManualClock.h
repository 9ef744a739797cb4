// A clock for tests of code whose threads sleep on timed waits (the thread pool's workers): time
// moves only when the test sets it, yet a timed wait still blocks for a moment (at most 1 ms of
// real time per wait) instead of returning at once. With orvtest::FakeClock a timed wait returns
// at once and moves the clock on, so idle workers would spin and push the time along by their
// waits, and a test could never say "no time has passed". Sleeps are recorded and only yield.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace orvtest {

class ManualClock : public platform::Clock {
 public:
  explicit ManualClock(uint64_t startMilliseconds = 1000)
      : m_nanoseconds(startMilliseconds * 1000000ull), m_previous(platform::SetClock(this)) {}
  ~ManualClock() override { platform::SetClock(m_previous); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  uint64_t MonotonicNanoseconds() override { return m_nanoseconds.load(); }
  int64_t RealtimeNanoseconds() override { return static_cast<int64_t>(m_nanoseconds.load()); }
  void SleepMilliseconds(DWORD ms) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_sleeps.push_back(ms);
    }
    std::this_thread::yield();
  }
  bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD ms,
               const std::function<bool()>& ready) override {
    return platform::SystemClock().WaitFor(cv, lock, ms == INFINITE ? INFINITE : std::min<DWORD>(ms, 1), ready);
  }

  void Advance(uint64_t ms) { m_nanoseconds.fetch_add(ms * 1000000ull); }
  void AdvanceMicroseconds(uint64_t us) { m_nanoseconds.fetch_add(us * 1000ull); }
  std::vector<DWORD> Sleeps() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeps;
  }

 private:
  std::atomic<uint64_t> m_nanoseconds;
  std::mutex m_mutex;
  std::vector<DWORD> m_sleeps;  // guarded by m_mutex
  platform::Clock* m_previous;
};

}  // namespace orvtest
