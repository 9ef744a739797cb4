// A clock for tests: time moves only when somebody sleeps or waits, and every sleep and timed wait
// is recorded. The wall clock moves with the monotonic one from a settable date. Installed for the
// life of the object.
#pragma once

#include "platform/Clock.h"

#include <mutex>
#include <vector>

namespace orvtest {

class FakeClock : public platform::Clock {
 public:
  explicit FakeClock(uint64_t startMilliseconds = 1000);
  ~FakeClock() override;

  uint64_t MonotonicNanoseconds() override;
  // The monotonic time plus the offset that SetRealtimeSeconds chose (none at first).
  int64_t RealtimeNanoseconds() override;
  void SleepMilliseconds(DWORD ms) override;
  // A finite wait is recorded and returns at once: signalled when ready() already holds, otherwise
  // timed out with the clock moved on by `ms`. INFINITE waits really wait.
  bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD ms,
               const std::function<bool()>& ready) override;

  void SetMilliseconds(uint64_t ms);
  void Advance(uint64_t ms);
  // Sets the wall clock to `seconds` since 1970 (UTC) at the current monotonic time.
  void SetRealtimeSeconds(int64_t seconds);
  std::vector<DWORD> Sleeps() const;
  std::vector<DWORD> Waits() const;

 private:
  mutable std::mutex m_mutex;
  uint64_t m_nanoseconds;
  int64_t m_realtimeOffset = 0;  // wall clock minus monotonic time, in nanoseconds
  std::vector<DWORD> m_sleeps;
  std::vector<DWORD> m_waits;
  platform::Clock* m_previous;
};

}  // namespace orvtest
