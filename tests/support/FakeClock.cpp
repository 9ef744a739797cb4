#include "tests/support/FakeClock.h"

namespace orvtest {

FakeClock::FakeClock(uint64_t startMilliseconds)
    : m_nanoseconds(startMilliseconds * 1000000ull), m_previous(platform::SetClock(this)) {}

FakeClock::~FakeClock() { platform::SetClock(m_previous); }

uint64_t FakeClock::MonotonicNanoseconds() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nanoseconds;
}

int64_t FakeClock::RealtimeNanoseconds() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int64_t>(m_nanoseconds) + m_realtimeOffset;
}

void FakeClock::SleepMilliseconds(DWORD ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sleeps.push_back(ms);
  m_nanoseconds += static_cast<uint64_t>(ms) * 1000000ull;
}

bool FakeClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD ms,
                        const std::function<bool()>& ready) {
  if (ms == INFINITE) {
    cv.wait(lock, ready);
    return true;
  }
  const bool signalled = ready();
  std::lock_guard<std::mutex> guard(m_mutex);
  m_waits.push_back(ms);
  if (!signalled) m_nanoseconds += static_cast<uint64_t>(ms) * 1000000ull;
  return signalled;
}

void FakeClock::SetMilliseconds(uint64_t ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nanoseconds = ms * 1000000ull;
}

void FakeClock::Advance(uint64_t ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nanoseconds += ms * 1000000ull;
}

void FakeClock::SetRealtimeSeconds(int64_t seconds) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_realtimeOffset = seconds * 1000000000 - static_cast<int64_t>(m_nanoseconds);
}

std::vector<DWORD> FakeClock::Sleeps() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sleeps;
}

std::vector<DWORD> FakeClock::Waits() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waits;
}

}  // namespace orvtest
