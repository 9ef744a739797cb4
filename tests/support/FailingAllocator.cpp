#include "tests/support/FailingAllocator.h"

#include <cstdlib>

namespace orvtest {

FailingAllocator::FailingAllocator(int failures) : m_failuresLeft(failures), m_previous(platform::SetAllocator(this)) {}

FailingAllocator::~FailingAllocator() { platform::SetAllocator(m_previous); }

void* FailingAllocator::Allocate(size_t bytes) {
  ++m_attempts;
  int left = m_failuresLeft.load();
  while (left != 0) {
    if (left < 0 || m_failuresLeft.compare_exchange_weak(left, left - 1)) {
      ++m_refused;
      return nullptr;
    }
  }
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void FailingAllocator::Free(void* block) { std::free(block); }

}  // namespace orvtest
