// Helpers of the buffer tests: what the shortage callback was told, how the process-wide buffer
// memory counter moved, how many blocks went back to the heap, and an element type that records
// its construction and destruction.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZMemRetry.h"
#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace orvztest {

// (retries, bytes, failed) as the shortage callback received them.
using Notice = std::tuple<uint32_t, uint32_t, bool>;

// Records every call of the shortage callback while it is installed.
class NoticeRecorder {
 public:
  NoticeRecorder() : m_previous(OrvZMemRetryCallback.exchange(&Record)) { Calls().clear(); }
  ~NoticeRecorder() { OrvZMemRetryCallback.store(m_previous); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  std::vector<Notice> Notices() const { return Calls(); }

 private:
  static std::vector<Notice>& Calls() {
    static std::vector<Notice> calls;
    return calls;
  }
  static void Record(uint32_t retries, uint32_t bytes, bool failed) { Calls().emplace_back(retries, bytes, failed); }

  OrvZMemRetryCallbackFunc m_previous;
};

// How the process-wide buffer memory counter moved since construction (the counter is shared by
// every test of the process, so only differences mean anything).
class CounterDelta {
 public:
  CounterDelta() : m_before(OrvZBufferMemCounter().Get()) {}

  int64_t Size() const { return OrvZBufferMemCounter().Get().currentSize - m_before.currentSize; }
  int64_t Count() const { return OrvZBufferMemCounter().Get().currentCount - m_before.currentCount; }
  int64_t Adds() const { return OrvZBufferMemCounter().Get().addCount - m_before.addCount; }

 private:
  OrvZInterlockedCounter::Figures m_before;
};

// Serves from the C heap, like the default allocator, and counts the blocks given back.
class FreeCounter : public platform::Allocator {
 public:
  FreeCounter() : m_previous(platform::SetAllocator(this)) {}
  ~FreeCounter() override { platform::SetAllocator(m_previous); }
  FreeCounter(const FreeCounter&) = delete;
  FreeCounter& operator=(const FreeCounter&) = delete;

  void* Allocate(size_t bytes) override { return std::malloc(bytes == 0 ? 1 : bytes); }
  void Free(void* block) override {
    ++m_frees;
    std::free(block);
  }
  int Frees() const { return m_frees; }

 private:
  int m_frees = 0;
  platform::Allocator* m_previous;
};

// An element with a constructor and a destructor. Records the address of every element built and
// destroyed; the constructor throws once, when the number built so far reaches ThrowAt().
struct LifeRecord {
  LifeRecord() {
    if (ThrowAt() == static_cast<int>(Built().size())) {
      ThrowAt() = -1;
      throw std::runtime_error("element constructor");
    }
    Built().push_back(this);
  }
  ~LifeRecord() { Destroyed().push_back(this); }
  LifeRecord(const LifeRecord&) = default;
  LifeRecord& operator=(const LifeRecord&) = default;

  static std::vector<const void*>& Built() {
    static std::vector<const void*> built;
    return built;
  }
  static std::vector<const void*>& Destroyed() {
    static std::vector<const void*> destroyed;
    return destroyed;
  }
  static int& ThrowAt() {
    static int throwAt = -1;
    return throwAt;
  }
  static void Reset(int throwAt = -1) {
    Built().clear();
    Destroyed().clear();
    ThrowAt() = throwAt;
  }

  int32_t value = 7;
};

// Addresses of elements first, first + 1, ... (or backwards from the last when `reverse`).
template <class T>
std::vector<const void*> Addresses(const T* first, int count, bool reverse = false) {
  std::vector<const void*> addresses;
  for (int i = 0; i < count; ++i) addresses.push_back(first + (reverse ? count - 1 - i : i));
  return addresses;
}

}  // namespace orvztest
