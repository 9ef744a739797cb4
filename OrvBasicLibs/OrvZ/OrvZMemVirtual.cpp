#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZDebugTimeRecoder.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "platform/Clock.h"

#include <cstring>
#include <new>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZMemVirtual.cpp";

void Check(bool ok, int line, const char* function, const char* message) {
  if (!ok) OrvZDebug::Assert(0, kFile, line, message, true, 0, nullptr, function);
}

}  // namespace

#define ORVZ_VM_LOCK OrvZSemaphoreXRecursiveLocker storeLocker(&m_lock, __LINE__, kFile)

OrvZMemVirtual::OrvZMemVirtual(OrvZMemVirtualManager* manager) : m_pManager(manager) {}

OrvZMemVirtual::~OrvZMemVirtual() { Close(); }

int32_t OrvZMemVirtual::GetBlockSize() const { return m_pManager->GetBlockSize(); }

int16_t OrvZMemVirtual::Create(int32_t initial, const char* basePath, OrvZMemVirtualFileIO* io, int32_t growthStep,
                               int32_t maximum) {
  ORVZ_VM_LOCK;
  const std::string base(basePath != nullptr ? basePath : "");
  m_firstPath = base + ".vm0";
  m_secondPath = base + ".vm1";
  if (initial < 0) initial = 0;
  m_lActive = initial;
  m_lMaximum = maximum > initial ? maximum : initial;
  m_lInUse = 0;
  m_lDirty = 0;
  m_lSearch = 0;
  m_lWriteBackCursor = 0;
  m_lPreloadCursor = 0;
  m_lGrowthStep = growthStep;
  const int32_t count = m_lMaximum > 0 ? m_lMaximum : 1;
  m_handles.reset(new (std::nothrow) OrvZMemVirtualHandle[static_cast<size_t>(count)]);
  if (m_handles == nullptr || m_slots.Init(count) != 0) {
    m_handles.reset();
    return ORVZ_VM_NO_MEMORY;
  }
  for (int32_t i = 0; i < count; ++i) m_handles[i].m_pOwner = this;
  OrvZMemVirtualFileIO* selected = io != nullptr ? io : &m_embeddedFileIO;
  const int16_t status = selected->Create(m_firstPath.c_str(), 0);
  if (status != 0) {
    m_handles.reset();
    m_slots.Clear();
    return status;
  }
  m_pFileIO = selected;
  return 0;
}

int16_t OrvZMemVirtual::Close() {
  ORVZ_VM_LOCK;
  if (m_pFileIO != nullptr) {
    m_pFileIO->Close();
    m_pFileIO->Delete(m_firstPath.c_str());
    m_pFileIO->Delete(m_secondPath.c_str());
    m_pFileIO = nullptr;
  }
  if (m_handles != nullptr) {
    for (int32_t i = 0; i < m_lMaximum; ++i) {
      if (m_handles[i].m_pMemory != nullptr) DropMemory(m_handles[i]);
    }
    m_handles.reset();
  }
  m_slots.Clear();
  m_lActive = 0;
  m_lInUse = 0;
  m_lDirty = 0;
  return 0;
}

void OrvZMemVirtual::MakeDirty(OrvZMemVirtualHandle& handle) {
  if (handle.m_bState != OrvZMemVirtualHandle::STATE_DIRTY) {
    handle.m_bState = OrvZMemVirtualHandle::STATE_DIRTY;
    ++m_lDirty;
  }
}

void OrvZMemVirtual::DropMemory(OrvZMemVirtualHandle& handle) {
  m_pManager->m_resident.Remove(&handle);
  void* memory = handle.m_pMemory;
  handle.m_pMemory = nullptr;
  m_pManager->FreeRealMem(memory);
}

void OrvZMemVirtual::MoveToHead(OrvZMemVirtualHandle& handle) {
  m_pManager->m_resident.Remove(&handle);
  m_pManager->m_resident.AddHead(&handle);
}

int32_t OrvZMemVirtual::Alloc() {
  ORVZ_VM_LOCK;
  if (m_handles == nullptr) return ORVZ_VM_NO_FREE_HANDLE;
  for (;;) {
    for (int32_t n = 0; n < m_lActive; ++n) {
      const int32_t i = (m_lSearch + n) % m_lActive;
      OrvZMemVirtualHandle& handle = m_handles[i];
      if (handle.m_lRefCount != 0) continue;
      Check(handle.m_pMemory == nullptr, __LINE__, "OrvZMemVirtual::Alloc", "a free handle holds memory");
      m_lSearch = i;
      handle.m_lRefCount = 1;
      handle.m_sLockCount = 0;
      handle.m_sWriteLockCount = 0;
      handle.m_bState = OrvZMemVirtualHandle::STATE_EMPTY;
      handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_NONE;
      handle.m_bFreeOnUnlock = 0;
      ++m_lInUse;
      return i;
    }
    if (m_lGrowthStep <= 0 || m_lActive >= m_lMaximum) return ORVZ_VM_NO_FREE_HANDLE;
    m_lSearch = m_lActive;
    m_lActive = m_lActive + m_lGrowthStep < m_lMaximum ? m_lActive + m_lGrowthStep : m_lMaximum;
  }
}

int32_t OrvZMemVirtual::AddRef(int32_t index) {
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_handles[index].m_lRefCount <= 0) return ORVZ_VM_BAD_HANDLE;
  ++m_handles[index].m_lRefCount;
  return index;
}

int16_t OrvZMemVirtual::Free(int32_t index, bool unlock) {
  ORVZ_VM_LOCK;
  if (!Valid(index)) return ORVZ_VM_BAD_HANDLE;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_lRefCount <= 0) {
    Check(false, __LINE__, "OrvZMemVirtual::Free", "handle not in use");
    return ORVZ_VM_BAD_HANDLE;
  }
  if (handle.m_lRefCount == 1) {
    if (unlock && handle.m_sLockCount > 0) {
      if (handle.m_bLockKind == OrvZMemVirtualHandle::LOCK_READ || handle.m_sWriteLockCount <= 0) {
        --handle.m_sLockCount;
      } else {
        --handle.m_sLockCount;
        --handle.m_sWriteLockCount;
      }
      if (handle.m_sLockCount <= 0) {
        handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_NONE;
      } else if (handle.m_sWriteLockCount <= 0) {
        handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_READ;
      }
    }
    if (handle.m_sLockCount > 0) {
      // Someone still works on the bytes: the free waits for the last unlock.
      handle.m_bFreeOnUnlock = 1;
      return 0;
    }
    handle.m_bFreeOnUnlock = 0;
    if (handle.m_bState == OrvZMemVirtualHandle::STATE_DIRTY) --m_lDirty;
    handle.m_bState = OrvZMemVirtualHandle::STATE_EMPTY;
    if (handle.m_lSlot >= 0) {
      const int32_t slot = handle.m_lSlot;
      m_slots.ClearBit(slot);
      handle.m_lSlot = -1;
      CutOffVMFile(slot);
    }
    if (handle.m_pMemory != nullptr) DropMemory(handle);
    handle.m_lCheckSum = 0;
    --m_lInUse;
  }
  --handle.m_lRefCount;
  return 0;
}

bool OrvZMemVirtual::MakeResident(OrvZMemVirtualHandle& handle, int32_t index, bool toHead) {
  void* memory = m_pManager->AllocRealMem(true);
  if (memory == nullptr) return false;
  handle.m_pMemory = memory;
  if (handle.m_bState != OrvZMemVirtualHandle::STATE_EMPTY && ReadBlock(index) != 0) {
    handle.m_pMemory = nullptr;
    m_pManager->FreeRealMem(memory);
    return false;
  }
  if (toHead) {
    m_pManager->m_resident.AddHead(&handle);
  } else {
    m_pManager->m_resident.AddTail(&handle);
  }
  return true;
}

void* OrvZMemVirtual::LockRead(int32_t index) {
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_handles[index].m_lRefCount <= 0) return nullptr;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_pMemory != nullptr) {
    MoveToHead(handle);
  } else if (!MakeResident(handle, index, true)) {
    return nullptr;
  }
  if (handle.m_bLockKind == OrvZMemVirtualHandle::LOCK_NONE) handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_READ;
  ++handle.m_sLockCount;
  return handle.m_pMemory;
}

void* OrvZMemVirtual::LockWrite(int32_t index, bool noCopy) {
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_handles[index].m_lRefCount <= 0) return nullptr;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_pMemory == nullptr && !MakeResident(handle, index, true)) return nullptr;
  const uint8_t oldKind = handle.m_bLockKind;
  handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_WRITE;
  ++handle.m_sLockCount;
  ++handle.m_sWriteLockCount;
  if (handle.m_lRefCount == 1) return handle.m_pMemory;
  void* copy = m_pManager->AllocRealMem(true);
  if (copy == nullptr) {
    --handle.m_sLockCount;
    --handle.m_sWriteLockCount;
    handle.m_bLockKind = oldKind;
    return nullptr;
  }
  if (!noCopy) std::memcpy(copy, handle.m_pMemory, static_cast<size_t>(GetBlockSize()));
  return copy;
}

int16_t OrvZMemVirtual::AfterUnlock(int32_t index) {
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_sLockCount <= 0) {
    handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_NONE;
    if (handle.m_bFreeOnUnlock != 0) {
      handle.m_bFreeOnUnlock = 0;
      return Free(index, false);
    }
  } else if (handle.m_sWriteLockCount <= 0) {
    handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_READ;
  }
  return 0;
}

int16_t OrvZMemVirtual::UnlockRead(int32_t index) {
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_handles[index].m_lRefCount <= 0) return ORVZ_VM_BAD_HANDLE;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_bLockKind == OrvZMemVirtualHandle::LOCK_NONE || handle.m_sLockCount <= 0) return ORVZ_VM_BAD_HANDLE;
  --handle.m_sLockCount;
  return AfterUnlock(index);
}

int16_t OrvZMemVirtual::UnlockWrite(int32_t* index, void* memory, bool modified) {
  ORVZ_VM_LOCK;
  const int32_t old = *index;
  if (!Valid(old) || m_handles[old].m_lRefCount <= 0) return ORVZ_VM_BAD_HANDLE;
  OrvZMemVirtualHandle& handle = m_handles[old];
  if (handle.m_sLockCount <= 0 || handle.m_bLockKind != OrvZMemVirtualHandle::LOCK_WRITE ||
      handle.m_sWriteLockCount <= 0) {
    return ORVZ_VM_BAD_HANDLE;
  }
  bool moved = false;
  if (memory == handle.m_pMemory) {
    if (modified) {
      MakeDirty(handle);
      handle.m_lCheckSum = 0;
      MoveToHead(handle);
    }
  } else if (modified) {
    const int32_t fresh = Alloc();
    if (fresh < 0) return static_cast<int16_t>(fresh);
    OrvZMemVirtualHandle& target = m_handles[fresh];
    target.m_pMemory = memory;
    MakeDirty(target);
    target.m_lCheckSum = 0;
    m_pManager->m_resident.AddHead(&target);
    *index = fresh;
    moved = true;
  } else {
    m_pManager->FreeRealMem(memory);
  }
  --handle.m_sLockCount;
  --handle.m_sWriteLockCount;
  if (!moved) return AfterUnlock(old);
  if (handle.m_sLockCount <= 0) {
    handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_NONE;
  } else if (handle.m_sWriteLockCount <= 0) {
    handle.m_bLockKind = OrvZMemVirtualHandle::LOCK_READ;
  }
  // The reference moved to the new handle; Free defers itself while locks remain.
  return Free(old, false);
}

int16_t OrvZMemVirtual::ReadBlock(int32_t index) {
  OrvZDebugTimeRecoder timer("OrvZMemVirtual::ReadBlock() [Total]", false, 10);
  ORVZ_VM_LOCK;
  if (!Valid(index)) return ORVZ_VM_BAD_HANDLE;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_sLockCount > 0) return ORVZ_VM_LOCKED;
  if (handle.m_pMemory == nullptr || handle.m_lSlot < 0) return ORVZ_VM_NO_DATA;
  const uint64_t bs = static_cast<uint64_t>(GetBlockSize());
  const int16_t status = m_pFileIO->Read(handle.m_pMemory, bs, static_cast<uint64_t>(handle.m_lSlot) * bs);
  if (status != 0) return status;
  const int32_t lower = m_slots.Find(0, false);
  if (lower >= 0 && lower < handle.m_lSlot) {
    const int32_t oldSlot = handle.m_lSlot;
    m_slots.SetBit(lower);
    m_slots.ClearBit(oldSlot);
    handle.m_lSlot = lower;
    MakeDirty(handle);
    CutOffVMFile(oldSlot);
  }
  return 0;
}

int16_t OrvZMemVirtual::WriteBlock(int32_t index) {
  OrvZDebugTimeRecoder timer("OrvZMemVirtual::WriteBlock() [Total]", false, 10);
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_pFileIO == nullptr) return ORVZ_VM_BAD_HANDLE;
  OrvZMemVirtualHandle& handle = m_handles[index];
  if (handle.m_bState != OrvZMemVirtualHandle::STATE_DIRTY) return ORVZ_VM_NOT_DIRTY;
  if (handle.m_sLockCount > 0) return ORVZ_VM_LOCKED;
  if (handle.m_pMemory == nullptr) return ORVZ_VM_NO_DATA;
  const int32_t lowest = m_slots.Find(0, false);
  if (handle.m_lSlot >= 0) {
    if (lowest >= 0 && lowest < handle.m_lSlot) {
      const int32_t oldSlot = handle.m_lSlot;
      m_slots.SetBit(lowest);
      m_slots.ClearBit(oldSlot);
      handle.m_lSlot = lowest;
      CutOffVMFile(oldSlot);
    }
  } else {
    if (lowest < 0) return ORVZ_VM_FAILED;
    m_slots.SetBit(lowest);
    handle.m_lSlot = lowest;
  }
  const uint64_t bs = static_cast<uint64_t>(GetBlockSize());
  const uint64_t slot = static_cast<uint64_t>(handle.m_lSlot);
  const uint64_t size = m_pFileIO->GetSize();
  if (size < (slot + 1) * bs) {
    OrvZDebugTimeRecoder growth("OrvZMemVirtual::WriteBlock() [ExpandVMFile]", false, 10);
    const uint64_t chunk = static_cast<uint64_t>(Chunk()) * bs;
    const uint64_t wanted = (slot + 1) * bs > size + chunk ? (slot + 1) * bs : size + chunk;
    if (m_pFileIO->Expand(wanted) != 0) return ORVZ_VM_FAILED;
  }
  const int16_t status = m_pFileIO->Write(handle.m_pMemory, bs, slot * bs);
  if (status != 0) return status;
  --m_lDirty;
  handle.m_bState = OrvZMemVirtualHandle::STATE_CLEAN;
  return 0;
}

int16_t OrvZMemVirtual::CutOffVMFile(int32_t slot) {
  ORVZ_VM_LOCK;
  if (m_pFileIO == nullptr) return 1;
  const uint64_t bs = static_cast<uint64_t>(GetBlockSize());
  const uint64_t chunk = static_cast<uint64_t>(Chunk()) * bs;
  uint64_t s = m_pFileIO->GetSize();
  if (s < chunk) return 1;
  uint64_t t = s - chunk;
  if (slot >= 0 && t > static_cast<uint64_t>(slot) * bs) return 1;
  const uint64_t original = s;
  uint64_t newSize = s;
  for (;;) {
    const int64_t from = static_cast<int64_t>(t / bs);
    const int64_t last = static_cast<int64_t>(s / bs) - 1;
    const int32_t bits = m_slots.GetCount();
    if (from < bits) {
      const int32_t lastBit = last < bits ? static_cast<int32_t>(last) : bits - 1;
      if (m_slots.Find(static_cast<int32_t>(from), true, lastBit) >= 0) break;
    }
    newSize = t;
    if (t < chunk) break;
    s = t;
    t -= chunk;
  }
  if (newSize >= original) return 1;
  const int64_t firstGone = static_cast<int64_t>(original / bs);
  if (firstGone < m_slots.GetCount() && m_slots.Find(static_cast<int32_t>(firstGone), true) >= 0) {
    Check(false, __LINE__, "OrvZMemVirtual::CutOffVMFile", "a slot is taken beyond the end of the paging file");
  }
  return m_pFileIO->Expand(newSize);
}

int16_t OrvZMemVirtual::MaintenanceVMFile() {
  ORVZ_VM_LOCK;
  if (m_pFileIO == nullptr || m_handles == nullptr) return 1;
  const uint64_t bs = static_cast<uint64_t>(GetBlockSize());
  const int64_t chunk = Chunk();
  int64_t needed = 0;
  for (int32_t i = 0; i < m_lActive; ++i) {
    const OrvZMemVirtualHandle& h = m_handles[i];
    if (h.m_lRefCount > 0 && h.m_bState != OrvZMemVirtualHandle::STATE_EMPTY &&
        (h.m_pMemory == nullptr || h.m_lSlot >= 0)) {
      ++needed;
    }
  }
  needed = (needed + chunk - 1) / chunk * chunk;
  const uint64_t target = static_cast<uint64_t>(needed) * bs;
  if (m_pFileIO->GetSize() <= target + static_cast<uint64_t>(chunk) * bs) return 1;
  const int32_t limit = static_cast<int32_t>(needed);
  const DWORD start = GetTickCount();
  bool failed = false;
  bool timedOut = false;
  int32_t j = 0;
  for (int32_t i = 0; i < m_lActive && !timedOut; ++i) {
    OrvZMemVirtualHandle& h = m_handles[i];
    if (h.m_lRefCount <= 0 || h.m_bState == OrvZMemVirtualHandle::STATE_EMPTY || h.m_lSlot < limit) continue;
    j = m_slots.Find(j, false);
    if (j < 0 || j >= limit) {
      Check(false, __LINE__, "OrvZMemVirtual::MaintenanceVMFile", "no free slot below the target size");
      failed = true;
      j = j < 0 ? 0 : j;
      continue;
    }
    bool moved = false;
    const bool pagedOut = h.m_pMemory == nullptr;
    if (h.m_bState == OrvZMemVirtualHandle::STATE_DIRTY) {
      moved = true;
    } else if (!pagedOut) {
      MakeDirty(h);
      moved = true;
    } else {
      Check(h.m_sLockCount == 0, __LINE__, "OrvZMemVirtual::MaintenanceVMFile", "a paged-out block is locked");
      void* memory = m_pManager->AllocRealMem(false);
      if (memory != nullptr) {
        if (m_pFileIO->Read(memory, bs, static_cast<uint64_t>(h.m_lSlot) * bs) == 0) {
          h.m_pMemory = memory;
          MakeDirty(h);
          m_pManager->m_resident.AddTail(&h);
          moved = true;
        } else {
          Check(false, __LINE__, "OrvZMemVirtual::MaintenanceVMFile", "reading a block back failed");
          m_pManager->FreeRealMem(memory);
        }
      }
    }
    if (moved) {
      Check(m_slots.GetBit(h.m_lSlot), __LINE__, "OrvZMemVirtual::MaintenanceVMFile", "the old slot was not taken");
      m_slots.SetBit(j);
      m_slots.ClearBit(h.m_lSlot);
      h.m_lSlot = j;
      ++j;
    } else {
      failed = true;
    }
    if (pagedOut && GetTickCount() - start > 100) timedOut = true;
  }
  const int16_t result = CutOffVMFile(-1);
  if (result == 1 && !failed && !timedOut) {
    Check(false, __LINE__, "OrvZMemVirtual::MaintenanceVMFile", "compaction freed no chunk");
  }
  return result;
}

int32_t OrvZMemVirtual::WriteBackBlocks(int32_t count) {
  ORVZ_VM_LOCK;
  if (count < 0) count = m_lInUse;
  if (count == 0 || m_lActive <= 0) return 0;
  int32_t cursor = m_lWriteBackCursor < 0 ? 0 : m_lWriteBackCursor;
  if (cursor >= m_lActive) cursor = m_lActive - 1;
  int32_t attempts = 0;
  for (int32_t n = 0; n < m_lActive && attempts < count; ++n) {
    const int32_t i = (cursor + n) % m_lActive;
    if (m_handles[i].m_lRefCount > 0 && m_handles[i].m_bState == OrvZMemVirtualHandle::STATE_DIRTY) {
      m_lWriteBackCursor = i;
      WriteBlock(i);
      ++attempts;
    }
  }
  return attempts;
}

int32_t OrvZMemVirtual::PreloadBlocks(int32_t count) {
  ORVZ_VM_LOCK;
  const int32_t freeBlocks = m_pManager->GetFreeCount();
  if (count == 0 || freeBlocks <= 0 || m_lActive <= 0) return 0;
  if (count < 0) count = freeBlocks;
  int32_t cursor = m_lPreloadCursor < 0 || m_lPreloadCursor >= m_lActive ? 0 : m_lPreloadCursor;
  int32_t loaded = 0;
  for (int32_t n = 0; n < m_lActive && loaded < count; ++n) {
    const int32_t i = (cursor + n) % m_lActive;
    OrvZMemVirtualHandle& h = m_handles[i];
    if (h.m_lRefCount <= 0 || h.m_sLockCount > 0 || h.m_pMemory != nullptr ||
        h.m_bState != OrvZMemVirtualHandle::STATE_CLEAN) {
      continue;
    }
    m_lPreloadCursor = i;
    if (!MakeResident(h, i, false)) break;
    ++loaded;
  }
  return loaded;
}

int32_t OrvZMemVirtual::GetCheckSum(int32_t index, bool compute, bool readBack) {
  ORVZ_VM_LOCK;
  if (!Valid(index) || m_handles[index].m_lRefCount <= 0) return 0;
  OrvZMemVirtualHandle& h = m_handles[index];
  if (h.m_lCheckSum != 0 || !compute) return h.m_lCheckSum;
  if (h.m_pMemory == nullptr) {
    if (!readBack || LockRead(index) == nullptr) return 0;
    UnlockRead(index);
    if (h.m_pMemory == nullptr) return 0;
  }
  int32_t sum = static_cast<int32_t>(OrvZXorCheckSum(h.m_pMemory, GetBlockSize()));
  if (sum == 0) sum = 1;
  h.m_lCheckSum = sum;
  return sum;
}

int32_t OrvZMemVirtual::MergeBlocks(int32_t first, int32_t second, bool readBack, OrvZMemVirtualRemap* remap) {
  ORVZ_VM_LOCK;
  auto usable = [this](int32_t i) {
    return Valid(i) && m_handles[i].m_lRefCount > 0 && m_handles[i].m_bState != OrvZMemVirtualHandle::STATE_EMPTY;
  };
  if (!usable(first) || !usable(second)) return ORVZ_VM_BAD_HANDLE;
  if (first == second) return first;
  // A block being written may still change: it is never merged away under its writer.
  if (m_handles[first].m_sWriteLockCount > 0 || m_handles[second].m_sWriteLockCount > 0) return ORVZ_VM_MERGE_DIFFERS;
  if (GetCheckSum(first, true, readBack) != GetCheckSum(second, true, readBack)) return ORVZ_VM_MERGE_DIFFERS;
  for (int32_t i : {first, second}) {
    if (m_handles[i].m_pMemory != nullptr) continue;
    if (!readBack || LockRead(i) == nullptr) return ORVZ_VM_MERGE_DIFFERS;
    UnlockRead(i);
  }
  // Bringing one in may have evicted the other.
  if (m_handles[first].m_pMemory == nullptr || m_handles[second].m_pMemory == nullptr) return ORVZ_VM_MERGE_DIFFERS;
  if (std::memcmp(m_handles[first].m_pMemory, m_handles[second].m_pMemory, static_cast<size_t>(GetBlockSize())) != 0) {
    return ORVZ_VM_MERGE_DIFFERS;
  }
  const int32_t survivor = m_handles[second].m_lRefCount < m_handles[first].m_lRefCount ? first : second;
  const int32_t merged = survivor == first ? second : first;
  const int32_t added = AddRef(survivor);
  if (added < 0) return added;
  // Without ending a lock: a reader of the merged block keeps its bytes until it unlocks.
  Free(merged, false);
  if (remap != nullptr) remap->Remap(merged, survivor);
  return survivor;
}

bool OrvZMemVirtual::IsPagedOut(int32_t index) {
  ORVZ_VM_LOCK;
  return Valid(index) && m_handles[index].m_lRefCount > 0 && m_handles[index].m_pMemory == nullptr;
}

int32_t OrvZMemVirtual::GetInUseCount() {
  ORVZ_VM_LOCK;
  return m_lInUse;
}

int32_t OrvZMemVirtual::GetDirtyCount() {
  ORVZ_VM_LOCK;
  return m_lDirty;
}

int32_t OrvZMemVirtual::GetActiveCount() {
  ORVZ_VM_LOCK;
  return m_lActive;
}

bool OrvZMemVirtual::GetHandleInfo(int32_t index, OrvZMemVirtualHandle* out) {
  ORVZ_VM_LOCK;
  if (!Valid(index)) return false;
  const OrvZMemVirtualHandle& h = m_handles[index];
  out->m_pMemory = h.m_pMemory;
  out->m_pOwner = h.m_pOwner;
  out->m_lRefCount = h.m_lRefCount;
  out->m_lCheckSum = h.m_lCheckSum;
  out->m_lSlot = h.m_lSlot;
  out->m_sLockCount = h.m_sLockCount;
  out->m_sWriteLockCount = h.m_sWriteLockCount;
  out->m_bState = h.m_bState;
  out->m_bLockKind = h.m_bLockKind;
  out->m_bFreeOnUnlock = h.m_bFreeOnUnlock;
  return true;
}
