#include "OrvBasicLibs/OrvZ/OrvZThreadBase.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Threads.h"

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZThreadBase";

struct StackMark {
  OrvZSemaphoreX lock;
  uint16_t mark = 0;  // guarded by lock
};

// Threads start and end during the whole run, also while static objects are destroyed at exit, so
// the mark is never destroyed.
StackMark& TheStackMark() {
  static StackMark* const stackMark = new StackMark;
  return *stackMark;
}

std::atomic<DWORD> g_registeredThreadId{0};

}  // namespace

OrvZThreadBase::OrvZThreadBase() = default;

OrvZThreadBase::~OrvZThreadBase() { Wait(-1); }

void OrvZThreadBase::SetThreadName(const OrvZString& name) { m_name = name; }

int16_t OrvZThreadBase::Start(int32_t timeoutMs) {
  const int32_t state = GetState();
  if ((state == STATE_STARTED || state == STATE_RUNNING) && timeoutMs <= 0) return RESULT_TIMEOUT;
  // A second OS thread must never run on this object while the run lock belongs to the first: the
  // lock is taken before anything is created, and whoever cannot get it in time starts nothing.
  if (!m_runLock.TryLock(0, nullptr)) {
    if (timeoutMs <= 0) return RESULT_TIMEOUT;
    if (!m_runLock.Lock(timeoutMs, 0, nullptr)) return RESULT_TIMEOUT;
  }
  // The state is set before the thread exists: set afterwards, it could overwrite the "finished" of
  // a thread that ran at once.
  const int32_t previous = m_lState.exchange(STATE_STARTED, std::memory_order_acq_rel);
  const int16_t result = Create();
  if (result != 0) {
    m_lState.store(previous, std::memory_order_release);
    m_runLock.Unlock();
  }
  return result;
}

int16_t OrvZThreadBase::Wait(int32_t timeoutMs) {
  if (timeoutMs == -1) {
    m_runLock.Lock(-1, 0, nullptr);
    m_runLock.Unlock();
    return 0;
  }
  if (m_runLock.TryLock(0, nullptr)) {
    m_runLock.Unlock();
    return 0;
  }
  if (timeoutMs == 0) return RESULT_TIMEOUT;
  if (!m_runLock.LockWithSpin(GetCurrentThreadId(), timeoutMs)) return RESULT_TIMEOUT;
  m_runLock.Unlock();
  return 0;
}

uint32_t OrvZThreadBase::StaggerStack(uintptr_t here) {
  StackMark& stackMark = TheStackMark();
  OrvZSemaphoreXLocker locker(&stackMark.lock, 153, kSourceFile);
  const uint32_t low = static_cast<uint32_t>(here & 0xFFFF);
  const uint32_t target = (static_cast<uint32_t>(stackMark.mark) - STACK_STAGGER) & 0xFFFF;
  uint32_t bytes = (low - target) & 0xFFF0;
  if (bytes == 0) bytes = 16;
  stackMark.mark = static_cast<uint16_t>((here - bytes) & 0xFFFF);
  return bytes;
}

uint16_t OrvZThreadBase::GetStackMark() {
  StackMark& stackMark = TheStackMark();
  OrvZSemaphoreXLocker locker(&stackMark.lock, __LINE__, kSourceFile);
  return stackMark.mark;
}

uint32_t OrvZThreadBase::ThreadProc(void* thread) {
  char position = 0;
  const uint32_t bytes = StaggerStack(reinterpret_cast<uintptr_t>(&position));
  // The work runs below the set-aside bytes; the barrier keeps the block from being optimised away.
  void* reserved = __builtin_alloca(bytes);
  asm volatile("" : : "r"(reserved), "r"(&position) : "memory");
  RunThread(static_cast<OrvZThreadBase*>(thread), bytes);
  return 0;
}

__attribute__((noinline)) void OrvZThreadBase::RunThread(OrvZThreadBase* thread, uint32_t stackBytes) {
  thread->OnStackOffset(stackBytes);
  thread->OnThreadStart();
  thread->m_lState.store(STATE_RUNNING, std::memory_order_release);
  thread->OnBeforeRun();
  thread->Run();
  thread->m_lState.store(STATE_FINISHED, std::memory_order_release);
  thread->OnThreadEnd();
  thread->OnThreadExit();
  // Taken by Start on the starting thread and handed over to this one. Waiters may destroy the
  // object as soon as it is free, so nothing of the object is touched afterwards.
  thread->m_runLock.Unlock();
}

void OrvZThreadBase::SetRegisteredThreadId(DWORD threadId) {
  g_registeredThreadId.store(threadId, std::memory_order_release);
}

bool OrvZThreadBase::IsRegisteredThread() {
  const DWORD registered = g_registeredThreadId.load(std::memory_order_acquire);
  return registered != 0 && registered == GetCurrentThreadId();
}
