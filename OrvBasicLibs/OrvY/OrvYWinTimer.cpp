#include "OrvBasicLibs/OrvY/OrvYWinTimer.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/OrvYTimerOwner.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "platform/Clock.h"
#include "platform/MessageLoop.h"

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYWinTimer";

int64_t PerformanceCounter() {
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

UINT Milliseconds(int32_t ms) { return ms < 0 ? 0u : static_cast<UINT>(ms); }

}  // namespace

OrvYWinTimer::OrvYWinTimer(OrvYTimerBase* owner) : m_pOwner(owner) {}

OrvYWinTimer::~OrvYWinTimer() = default;

int32_t OrvYWinTimer::Start(int32_t firstDelay, int32_t period) {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kSourceFile);
  m_lFirstDelay = firstDelay;
  m_lPeriod = period;
  m_llStartTime = PerformanceCounter();
  if (!OrvYTimerOwner::IsTimerThread()) {
    m_lState = STATE_START_PENDING;
    return 0;
  }
  if (m_uTimerId != 0) KillLoopTimer();
  const UINT_PTR id = SetTimer(nullptr, 0, Milliseconds(firstDelay), &OrvYTimerProc);
  if (id == 0) {
    m_lState = STATE_START_PENDING;
    return -1;
  }
  m_uTimerId = id;
  m_lState = STATE_RUNNING;
  return 0;
}

bool OrvYWinTimer::Stop() {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kSourceFile);
  m_lState = STATE_IDLE;
  if (m_uTimerId != 0 && OrvYTimerOwner::IsTimerThread()) KillLoopTimer();
  return m_uTimerId == 0;
}

void OrvYWinTimer::KillLoopTimer() {
  if (m_uTimerId != 0 && KillTimer(nullptr, m_uTimerId)) m_uTimerId = 0;
}

void OrvYWinTimer::Detach() {
  bool leave;
  {
    OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kSourceFile);
    m_pOwner = nullptr;
    if (m_uTimerId != 0) {
      if (OrvYTimerOwner::IsTimerThread()) {
        Stop();
      } else {
        m_lState = STATE_KILL_PENDING;
      }
    }
    leave = m_uTimerId == 0;
  }
  // After this part's lock: the timer lock comes first wherever both are taken.
  if (leave) OrvYTimerOwner::Unregister(this);
}

int64_t OrvYWinTimer::MillisecondsSinceStart() const {
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  if (frequency <= 0) return 0;
  return static_cast<int64_t>(static_cast<__int128>(PerformanceCounter() - m_llStartTime) * 1000 / frequency);
}
