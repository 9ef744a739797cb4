// An allocator for tests that refuses a chosen number of allocations before it serves again from
// the C heap. Installed for the life of the object.
#pragma once

#include "platform/Memory.h"

#include <atomic>
#include <cstddef>

namespace orvtest {

class FailingAllocator : public platform::Allocator {
 public:
  // Refuses the next `failures` allocations (-1: all of them).
  explicit FailingAllocator(int failures);
  ~FailingAllocator() override;

  void* Allocate(size_t bytes) override;
  void Free(void* block) override;

  int Attempts() const { return m_attempts.load(); }
  int Refused() const { return m_refused.load(); }

 private:
  std::atomic<int> m_failuresLeft;
  std::atomic<int> m_attempts{0};
  std::atomic<int> m_refused{0};
  platform::Allocator* m_previous;
};

}  // namespace orvtest
