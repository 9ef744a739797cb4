#include "OrvBasicLibs/OrvY/OrvYOneShotThread.h"

#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYOneShotThread";
}

OrvYOneShotThread::OrvYOneShotThread() = default;

OrvYOneShotThread::~OrvYOneShotThread() {
  if (IsStartedOrRunning()) StopThread();
  // The thread's procedure may still be on its last steps: the gates go only after it has finished.
  Wait(-1);
}

bool OrvYOneShotThread::IsStartedOrRunning() const {
  const int32_t state = GetState();
  return state == STATE_STARTED || state == STATE_RUNNING;
}

int16_t OrvYOneShotThread::StartThread() {
  if (IsStartedOrRunning()) return -1;
  m_bStop.store(false, std::memory_order_release);
  // The owner becomes the holder of both gates, whoever held them after an earlier run.
  m_startGate.Unlock();
  m_startGate.Lock(-1, __LINE__, kSourceFile);
  m_doneGate.Unlock();
  m_doneGate.Lock(-1, __LINE__, kSourceFile);
  return Start(0);
}

int16_t OrvYOneShotThread::RunDoJob() {
  try {
    return DoJob();
  } catch (...) {
    return -1;
  }
}

void OrvYOneShotThread::Run() {
  m_lCurrentIdealProcessor = OrvYGetIdealProcessor();
  for (;;) {
    const int32_t requested = m_lRequestedIdealProcessor.load(std::memory_order_acquire);
    if (requested >= 0 && requested != m_lCurrentIdealProcessor) {
      OrvYSetIdealProcessor(requested);
      m_lCurrentIdealProcessor = requested;
    }
    m_startGate.Lock(-1, __LINE__, kSourceFile);
    if (m_bStop.load(std::memory_order_acquire)) break;
    m_sResult.store(RunDoJob(), std::memory_order_release);
    m_doneGate.Unlock();
  }
  // A waiting owner wakes.
  m_doneGate.Unlock();
}

int16_t OrvYOneShotThread::Execute() {
  if (!IsStartedOrRunning() || m_bBusy.load(std::memory_order_acquire)) return -1;
  m_bBusy.store(true, std::memory_order_release);
  m_startGate.Unlock();
  return 0;
}

int16_t OrvYOneShotThread::WaitResult() {
  if (!m_bBusy.load(std::memory_order_acquire)) return m_sResult.load(std::memory_order_acquire);
  if (m_startGate.TryLock(__LINE__, kSourceFile)) {
    // Not picked up: done here, and the owner holds the start gate again as before the offer.
    m_sResult.store(RunDoJob(), std::memory_order_release);
  } else {
    m_doneGate.Lock(-1, __LINE__, kSourceFile);
  }
  m_bBusy.store(false, std::memory_order_release);
  return m_sResult.load(std::memory_order_acquire);
}

int16_t OrvYOneShotThread::RequestStop() {
  if (!IsStartedOrRunning()) return -1;
  m_bStop.store(true, std::memory_order_release);
  m_startGate.Unlock();
  return 0;
}

int16_t OrvYOneShotThread::StopThread() {
  if (RequestStop() != 0) return -1;
  Wait(-1);
  return 0;
}
