// One block of a paged block store (OrvZMemVirtual): where its content is (resident memory, a
// paging-file slot or both), how many owners share it and how it is locked. Its list links chain it
// into the manager's resident list while it has memory, which is what eviction walks.
//
// Every field is guarded by the owning store's lock; the links by the resident list's lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"

#include <cstdint>

class OrvZMemVirtual;

class OrvZMemVirtualHandle : public OrvZListElement {
 public:
  // Content states.
  static constexpr uint8_t STATE_EMPTY = 0;  // no content yet
  static constexpr uint8_t STATE_CLEAN = 1;  // the slot holds the content (and memory equals it)
  static constexpr uint8_t STATE_DIRTY = 2;  // memory is newer than the slot, or there is no slot
  // Lock kinds.
  static constexpr uint8_t LOCK_NONE = 0;
  static constexpr uint8_t LOCK_READ = 1;
  static constexpr uint8_t LOCK_WRITE = 2;

  OrvZMemVirtualHandle() = default;
  ~OrvZMemVirtualHandle() override = default;

  void* m_pMemory = nullptr;
  OrvZMemVirtual* m_pOwner = nullptr;
  int32_t m_lRefCount = 0;
  int32_t m_lCheckSum = 0;
  int32_t m_lSlot = -1;
  int16_t m_sLockCount = 0;
  int16_t m_sWriteLockCount = 0;
  uint8_t m_bState = STATE_EMPTY;
  uint8_t m_bLockKind = LOCK_NONE;
  uint8_t m_bFreeOnUnlock = 0;
};
