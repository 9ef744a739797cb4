// What a sleeping taker of a contended lock waits on: a binary kernel-style semaphore that starts
// signalled and loses a signal given while it is signalled. Wait objects live in a process-wide
// pool and are never freed while the process runs, so a late wake-up can never reach freed memory.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "platform/CSemaphore.h"

#include <cstddef>
#include <new>

class OrvZSemaphoreXWaitObject : public OrvZListElement {
 public:
  OrvZSemaphoreXWaitObject() : m_semaphore(1, 1) {}

  // Waits up to `ms` milliseconds for a signal; true when signalled.
  bool Wait(DWORD ms) { return m_semaphore.Lock(ms) != FALSE; }
  void Signal() { m_semaphore.Unlock(); }

  // Wait objects come from the platform heap so that a shortage can be simulated.
  static void* operator new(size_t bytes);
  static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  CSemaphore m_semaphore;
};

// The process-wide pool: 16 buckets, each a list guarded by its own spin lock. Wait objects are
// taken last in, first out; the bucket only spreads contention, objects move between buckets.
class OrvZSemaphoreXWaitPool {
 public:
  static constexpr uint32_t BUCKETS = 16;

  // The most recently returned wait object of the bucket, or a new one; null when none can be made.
  static OrvZSemaphoreXWaitObject* Take(uint32_t bucket);
  static void Return(uint32_t bucket, OrvZSemaphoreXWaitObject* waitObject);

  static int32_t GetCount(uint32_t bucket);
  static bool Contains(const OrvZSemaphoreXWaitObject* waitObject);
};
