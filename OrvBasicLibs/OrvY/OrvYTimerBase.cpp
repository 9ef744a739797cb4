#include "OrvBasicLibs/OrvY/OrvYTimerBase.h"

#include "OrvBasicLibs/OrvY/OrvYTimerOwner.h"
#include "OrvBasicLibs/OrvY/OrvYWinTimer.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

#include <new>

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYTimerBase";
}

OrvYTimerBase::OrvYTimerBase() = default;

OrvYTimerBase::~OrvYTimerBase() { Close(); }

OrvYWinTimer* OrvYTimerBase::WinTimer() const {
  return static_cast<OrvYWinTimer*>(m_winTimer.m_pContents.load(std::memory_order_acquire));
}

void OrvYTimerBase::Start(int32_t firstDelay, int32_t period, void* userData) {
  // A closed timer has left the registry for good: starting it would register it again with
  // nobody left to take it out.
  if (m_bClosed.load(std::memory_order_acquire)) return;
  Stop();
  OrvYWinTimer* timer = WinTimer();
  if (timer == nullptr) {
    timer = new (std::nothrow) OrvYWinTimer(this);
    if (timer == nullptr) return;
    m_winTimer.SetContents(timer, sizeof(OrvYWinTimer));
  }
  {
    OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
    m_lFirstDelay = firstDelay;
    m_lPeriod = period;
    m_pUserData = userData;
    m_bFirstTickPending = true;
  }
  OrvYTimerOwner::Register(timer);
  timer->Start(firstDelay, period);
}

void OrvYTimerBase::Stop() {
  if (OrvYWinTimer* timer = WinTimer()) timer->Stop();
}

bool OrvYTimerBase::IsRunning() {
  OrvYWinTimer* timer = WinTimer();
  if (timer == nullptr) return false;
  OrvZSemaphoreXRecursiveLocker locker(&timer->m_lock, __LINE__, kSourceFile);
  return timer->m_lState == OrvYWinTimer::STATE_RUNNING || timer->m_lState == OrvYWinTimer::STATE_START_PENDING;
}

void OrvYTimerBase::Close() {
  OrvZSemaphoreXRecursiveLocker locker(&m_lock, __LINE__, kSourceFile);
  if (m_bClosed.load(std::memory_order_acquire)) return;
  Stop();
  // Held here: the detach may drop the registry's reference.
  const OrvZObjContainer<OrvYWinTimer> timer(m_winTimer);
  if (OrvYWinTimer* part = WinTimer()) part->Detach();
  m_winTimer.SetContents(nullptr, 0);
  m_bClosed.store(true, std::memory_order_release);
}
