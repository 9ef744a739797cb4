// One raw heap block held for a short while without a buffer object: the block and whether it is
// ours to free. Not counted in the buffer memory statistics. The block is freed at the latest when
// the holder goes out of scope, also when an exception passes.
#pragma once

#include <cstddef>

class OrvZOwnedBlock {
 public:
  // A block of `bytes` bytes from platform::HeapAllocate; owned only when the allocation succeeded
  // (m_pBlock is null otherwise).
  explicit OrvZOwnedBlock(size_t bytes);
  ~OrvZOwnedBlock() { Free(); }
  OrvZOwnedBlock(const OrvZOwnedBlock&) = delete;
  OrvZOwnedBlock& operator=(const OrvZOwnedBlock&) = delete;

  // Frees an owned block and forgets it; does nothing when the block is not owned.
  void Free();

  void* m_pBlock;
  bool m_bOwned;
};
