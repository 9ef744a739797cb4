// Root of every worker thread. The object owns the thread's life-cycle state, its name and a run
// lock that is held from the moment the thread is started until its procedure has finished, so that
// waiting for the thread is taking that lock and giving it back, with or without a time-out, from
// any thread and any number of waiters at once.
//
// The object does not talk to the operating system: starting the OS thread, sleeping and priorities
// are virtual operations of the system layer, which starts the thread with ThreadProc and the object
// as its argument; the work is the derived class's Run. ThreadProc staggers the stacks of successive
// threads (see StaggerStack) and calls the hooks around Run in a fixed order.
//
// A thread object may be started again once its procedure has finished. Destroying it waits for the
// procedure to finish; a derived class whose Run or end hooks use its own members waits in its own
// destructor (Wait(-1)) as well, because by the time the base destructor waits, those members are
// gone.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>

class OrvZThreadBase {
 public:
  // Life-cycle states.
  static constexpr int32_t STATE_NOT_STARTED = 0;
  static constexpr int32_t STATE_STARTED = 1;   // the OS thread was created
  static constexpr int32_t STATE_RUNNING = 2;   // inside Run
  static constexpr int32_t STATE_FINISHED = 3;  // Run has returned

  // Result of Start and Wait when the time-out passed.
  static constexpr int16_t RESULT_TIMEOUT = -11011;

  // Stack positions of successive threads differ by this many bytes modulo 64 KiB (to 16 bytes).
  static constexpr uint32_t STACK_STAGGER = 7708;

  OrvZThreadBase();
  // Waits until the thread procedure has finished (Wait(-1)).
  virtual ~OrvZThreadBase();
  OrvZThreadBase(const OrvZThreadBase&) = delete;
  OrvZThreadBase& operator=(const OrvZThreadBase&) = delete;

  // The virtual operations, in this order in every thread class.

  // Starts the OS thread with ThreadProc and this object; 0 when it was started.
  virtual int16_t Create() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // The thread's work.
  virtual void Run() = 0;
  virtual void SetPriority(int32_t level) = 0;
  // Hooks on the new thread, in the order they are called: OnStackOffset, OnThreadStart,
  // OnBeforeRun, (Run), OnThreadEnd, OnThreadExit. Empty here.
  virtual void OnThreadStart() {}
  virtual void OnThreadEnd() {}
  virtual void OnBeforeRun() {}
  // Told the number of stack bytes the procedure set aside for this thread (see StaggerStack).
  virtual void OnStackOffset(uint32_t /*bytes*/) {}
  virtual void OnThreadExit() {}
  // Stores the name; the system layer applies it to the OS thread before Run.
  virtual void SetThreadName(const OrvZString& name);

  // Starts the thread. A thread that is started or running is first waited for: with a time-out of
  // 0 or less the answer is RESULT_TIMEOUT at once, otherwise up to `timeoutMs` ms (RESULT_TIMEOUT
  // when it does not finish). The run lock is taken before the OS thread is created, waiting for it
  // the same way when a finishing procedure still holds it. Answers 0 when started, or Create's
  // failure with the state and the run lock as they were.
  int16_t Start(int32_t timeoutMs);
  // 0 when the thread is not running (any more); RESULT_TIMEOUT when it still runs after
  // `timeoutMs` ms. -1 waits without a time-out; 0 only looks.
  int16_t Wait(int32_t timeoutMs);

  int32_t GetState() const { return m_lState.load(std::memory_order_acquire); }

  // The thread procedure that Create starts, with the thread object as its argument. Answers 0.
  static uint32_t ThreadProc(void* thread);

  // Chooses the stack bytes a new thread sets aside before its work, from `here` (the thread's
  // current stack position): the working position (here minus the answer) lies STACK_STAGGER
  // bytes (to 16) below the previous thread's, modulo 64 KiB, so that the busy stack areas of the
  // workers do not share cache sets. Records the new working position as the stack mark. The answer
  // is a multiple of 16 from 16 to 65520.
  static uint32_t StaggerStack(uintptr_t here);
  // The low 16 bits of the working position chosen last (0 before the first thread).
  static uint16_t GetStackMark();

  // The registered thread: the one that runs the engine's interface layer (0: none recorded).
  static void SetRegisteredThreadId(DWORD threadId);
  // True when a thread is registered and it is the calling thread.
  static bool IsRegisteredThread();

  OrvZSemaphoreX m_runLock{OrvZSemaphoreX::NoSpin};  // waiters sleep at once
  std::atomic<int32_t> m_lState{STATE_NOT_STARTED};
  OrvZString m_name;

 private:
  // The procedure's work after the stack was staggered.
  static void RunThread(OrvZThreadBase* thread, uint32_t stackBytes);
};
