#include "OrvBasicLibs/OrvY/OrvYThreadBase.h"

#include "OrvBasicLibs/OrvY/OrvYThreadUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Com.h"
#include "platform/ThreadControl.h"
#include "platform/ThreadStart.h"
#include "platform/Threads.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYThreadBase";
}

OrvYThreadBase::OrvYThreadBase() = default;

OrvYThreadBase::~OrvYThreadBase() { Wait(-1); }

int16_t OrvYThreadBase::Create() {
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
  m_lAppliedPriority = m_lRequestedPriority;
  return platform::BeginThread(&OrvZThreadBase::ThreadProc, this) ? 0 : ORVY_THREAD_CREATE_FAILED;
}

void OrvYThreadBase::Sleep(uint32_t ms) { OrvZSleep(ms); }

void OrvYThreadBase::SetPriority(int32_t priorityType) {
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
  m_lRequestedPriority = priorityType;
  if (m_dwThreadId != 0) platform::SetThreadPriority(m_dwThreadId, OrvYGetWindowsThreadPriority(priorityType));
}

void OrvYThreadBase::OnThreadStart() {
  {
    OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
    m_dwThreadId = GetCurrentThreadId();
    platform::SetThreadPriority(m_dwThreadId, OrvYGetWindowsThreadPriority(m_lRequestedPriority));
  }
  // The result is not examined: a thread that was initialised already stays so.
  if (m_bComInit) CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void OrvYThreadBase::OnThreadEnd() {
  if (m_bComInit) CoUninitialize();
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
  m_dwThreadId = 0;
}

void OrvYThreadBase::OnBeforeRun() { ApplyThreadName(); }

void OrvYThreadBase::SetThreadName(const OrvZString& name) {
  OrvZThreadBase::SetThreadName(name);
  ApplyThreadName();
}

DWORD OrvYThreadBase::GetThreadId() {
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
  return m_dwThreadId;
}

void OrvYThreadBase::ApplyThreadName() {
  if (!OrvYIsDebuggerAttached()) return;
  const int32_t state = GetState();
  if (state != STATE_STARTED && state != STATE_RUNNING) return;
  // The object's own thread is named, whoever calls: a name set from the owner while the thread
  // runs must not rename the owner. Before the thread recorded its id, its entry applies the name.
  const DWORD threadId = GetThreadId();
  if (threadId == 0) return;
  const OrvZString name(m_name);  // a copy made under the name's lock
  OrvYSetDebuggerThreadName(threadId, name.GetString());
}
