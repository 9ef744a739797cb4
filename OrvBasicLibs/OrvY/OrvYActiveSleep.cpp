#include "OrvBasicLibs/OrvY/OrvYActiveSleep.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr int64_t kMostWorkMicroseconds = 10000000;  // 10 s of work restarts the statistics

int64_t PerformanceCounter() {
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t Microseconds(int64_t ticks) {
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  if (frequency <= 0) return 0;
  return static_cast<int64_t>(static_cast<__int128>(ticks) * 1000000 / frequency);
}

}  // namespace

OrvYActiveSleep::OrvYActiveSleep() = default;

OrvYActiveSleep::~OrvYActiveSleep() = default;

void OrvYActiveSleep::Throttle() {
  const int64_t now = PerformanceCounter();
  if (m_llLastCheck == 0) {
    m_llLastCheck = now;
    return;
  }
  const int64_t elapsed = Microseconds(now - m_llLastCheck);
  int64_t sleepMs = 0;
  bool owed = false;
  // A pause of the reset gap or more was no work: counted as worked, it would make the thread
  // sleep off the pause right after the restart.
  const bool paused = elapsed >= m_lResetGap;
  if (paused || m_llWorked > kMostWorkMicroseconds) {
    m_llWorked = 0;
    m_llSlept = 0;
    m_lCallsPerCheck = 1;
  } else {
    if (elapsed == 0) {
      m_lCallsPerCheck = 100;
    } else {
      const int64_t calls = static_cast<int64_t>(m_lCheckInterval) * m_lCallsPerCheck / elapsed / 2;
      m_lCallsPerCheck = static_cast<int32_t>(std::clamp<int64_t>(calls, 1, 100));
    }
    const int64_t target = (100 - m_lWorkPercent) * m_llWorked / 100 - m_llSlept;
    if (target > 0) {
      sleepMs = std::min<int64_t>(target, m_lLongestSleep) / 1000;
      owed = true;
    }
  }
  if (!owed) {
    // Nothing owed: yield, but not more often than once per check interval.
    if (m_llLastSleepEnd != 0 && Microseconds(now - m_llLastSleepEnd) < m_lCheckInterval) {
      m_llLastCheck = now;
      return;
    }
    sleepMs = 0;
  }
  OrvZSleep(static_cast<uint32_t>(sleepMs));
  m_llLastSleepEnd = PerformanceCounter();
  m_llSlept += Microseconds(m_llLastSleepEnd - now);
  if (!paused) m_llWorked += elapsed;
  m_llLastCheck = now;
}
