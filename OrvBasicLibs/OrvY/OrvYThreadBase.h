// The system layer's thread: fills the operating-system operations of the library's thread base
// (OrvZThreadBase) for nearly every worker thread of the program (the thread pool's workers,
// one-shot threads, the application's workers).
//
// The thread is a detached pthread started with the library's thread procedure. Its kernel id is
// recorded by the thread itself when it begins and forgotten when its work has ended, under the
// object's own lock, so that a priority change from another thread never reaches a thread that is
// gone. The requested priority type is applied by the new thread before its work (a Linux thread
// inherits its creator's priority, so the creator cannot hand it over); a change made while the
// thread runs applies at once. With the COM flag set the thread initialises COM (single-threaded
// apartment) around its work. The stored name is given to the thread before its work when the
// debugger flag is set (OrvYThreadUtil.h); the system keeps 15 bytes of it, the object the whole.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadBase.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvYThreadBase : public OrvZThreadBase {
 public:
  OrvYThreadBase();
  // Waits for the thread first: its end hooks use the own lock.
  ~OrvYThreadBase() override;

  // Starts the thread: 0, or -11001 when it cannot be created.
  int16_t Create() override;
  // Processor pause, then a sleep (platform::Clock).
  void Sleep(uint32_t ms) override;
  // Stores the priority type as requested and applies it at once to a running thread; a type
  // outside 10..16 means normal priority.
  void SetPriority(int32_t priorityType) override;
  // On the new thread: records its id, applies the requested priority, initialises COM when asked.
  void OnThreadStart() override;
  // On the thread after the work: uninitialises COM when asked and forgets the thread id.
  void OnThreadEnd() override;
  // Gives the calling thread the stored name (ApplyThreadName), see the header comment.
  void OnBeforeRun() override;
  // Stores the name and, while the thread runs, applies it to the thread (not to the caller).
  void SetThreadName(const OrvZString& name) override;

  // The kernel id of the running thread; 0 before it began and after its work ended.
  DWORD GetThreadId();

  DWORD m_dwThreadId = 0;             // guarded by m_lock
  bool m_bComInit = false;            // set before the start
  int32_t m_lRequestedPriority = 13;  // guarded by m_lock
  int32_t m_lAppliedPriority = -2;    // the requested type when the thread was last created; -2: never
  OrvZSemaphoreX m_lock;

 private:
  void ApplyThreadName();
};
