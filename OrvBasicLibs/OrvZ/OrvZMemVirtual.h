// The paged block store behind one tiled-image section: every tile is a fixed-size block addressed
// by a small handle index. A block's content lives in real memory from the shared pool
// (OrvZMemVirtualManager) while resident and in a slot of the section's paging file
// (OrvZMemVirtualFileIO) while paged out. Blocks are reference counted so that images can share
// them; a write to a shared block hands out a private copy that becomes a new handle when released
// modified (copy on write).
//
// The paging file is a flat array of slots of one block each, with no header: which handle owns
// which slot is known only here. Writes take the lowest free slot and reads pull blocks down to
// lower slots, so the live part stays at the front and the tail can be cut back chunk by chunk.
//
// A pending free (the last reference dropped while the block is still locked) is carried out when
// the last lock of either kind ends, so neither memory nor a slot is left with a free handle.
//
// Every operation holds the store's lock. Lock order: section, store, manager, then (during the
// manager's eviction, only tried, never waited for) another store, then pool and list locks.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBitArray.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualHandle.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualRemap.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>
#include <memory>
#include <string>

class OrvZMemVirtualManager;

inline constexpr int16_t ORVZ_VM_FAILED = -1;
inline constexpr int16_t ORVZ_VM_NO_MEMORY = -10003;
inline constexpr int16_t ORVZ_VM_BAD_HANDLE = -10302;
inline constexpr int16_t ORVZ_VM_NOT_DIRTY = -10303;
inline constexpr int16_t ORVZ_VM_LOCKED = -10304;
inline constexpr int16_t ORVZ_VM_NO_FREE_HANDLE = -10316;
inline constexpr int16_t ORVZ_VM_NO_DATA = -10317;
inline constexpr int16_t ORVZ_VM_MERGE_DIFFERS = -10324;

class OrvZMemVirtual : public OrvZListElement {
 public:
  explicit OrvZMemVirtual(OrvZMemVirtualManager* manager);
  ~OrvZMemVirtual() override;
  OrvZMemVirtual(const OrvZMemVirtual&) = delete;
  OrvZMemVirtual& operator=(const OrvZMemVirtual&) = delete;

  // Handles 0 .. initial-1 usable, growing by `growthStep` up to `maximum`; paging file
  // "<base>.vm0" created through `io` (null: the portable one embedded here).
  int16_t Create(int32_t initial, const char* basePath, OrvZMemVirtualFileIO* io, int32_t growthStep, int32_t maximum);
  // Closes and deletes the paging files and gives every resident block back.
  int16_t Close();

  // A free handle with one reference, or ORVZ_VM_NO_FREE_HANDLE.
  int32_t Alloc();
  int32_t AddRef(int32_t index);
  // Drops one reference; `unlock` also ends one lock. The last reference of a block still locked
  // is freed when its last lock ends.
  int16_t Free(int32_t index, bool unlock);
  void* LockRead(int32_t index);
  // The block's own memory, or a private copy when it is shared (filled unless `noCopy`).
  void* LockWrite(int32_t index, bool noCopy);
  int16_t UnlockRead(int32_t index);
  // Ends a write lock; a modified private copy becomes a new handle, stored through `index`.
  int16_t UnlockWrite(int32_t* index, void* memory, bool modified);
  int16_t ReadBlock(int32_t index);
  int16_t WriteBlock(int32_t index);
  // 1 when nothing was cut, else the status of shortening the file.
  int16_t CutOffVMFile(int32_t slot);
  // Compacts live blocks to the front of the file; 1 when there is nothing to gain.
  int16_t MaintenanceVMFile();
  // Writes up to `count` dirty blocks (negative: the in-use count); the number of attempts.
  int32_t WriteBackBlocks(int32_t count);
  // Reads up to `count` paged-out blocks back while the pool has free blocks (negative: as many as
  // it has); the number read.
  int32_t PreloadBlocks(int32_t count);
  int32_t GetCheckSum(int32_t index, bool compute, bool readBack);
  // The surviving handle of two equal blocks, or an error (ORVZ_VM_MERGE_DIFFERS when they differ).
  int32_t MergeBlocks(int32_t first, int32_t second, bool readBack, OrvZMemVirtualRemap* remap);
  bool IsPagedOut(int32_t index);

  // ---- Figures (under the lock) ----
  int32_t GetInUseCount();
  int32_t GetDirtyCount();
  int32_t GetActiveCount();
  int32_t GetMaximumCount() const { return m_lMaximum; }
  int32_t GetGrowthStep() const { return m_lGrowthStep; }
  int32_t GetBlockSize() const;
  // A copy of a handle's fields (links excluded), for reports and tests; false for a bad index.
  bool GetHandleInfo(int32_t index, OrvZMemVirtualHandle* out);
  OrvZMemVirtualFileIO* GetFileIO() const { return m_pFileIO; }
  OrvZMemVirtualManager* GetManager() const { return m_pManager; }
  const std::string& GetPagingPath() const { return m_firstPath; }

  mutable OrvZSemaphoreX m_lock;

 private:
  friend class OrvZMemVirtualManager;

  bool Valid(int32_t index) const { return m_handles != nullptr && index >= 0 && index < m_lActive; }
  int32_t Chunk() const { return m_lGrowthStep > 0 ? m_lGrowthStep : 128; }
  void MakeDirty(OrvZMemVirtualHandle& handle);
  // Takes a handle off the resident list and gives its memory back to the manager.
  void DropMemory(OrvZMemVirtualHandle& handle);
  void MoveToHead(OrvZMemVirtualHandle& handle);
  // Makes a handle resident (reading its content back when it has any); false when no real block
  // can be had or the read fails.
  bool MakeResident(OrvZMemVirtualHandle& handle, int32_t index, bool toHead);
  // Ends locks counting down to zero and carries out a pending free.
  int16_t AfterUnlock(int32_t index);

  OrvZMemVirtualFileIO* m_pFileIO = nullptr;
  OrvZMemVirtualManager* m_pManager;
  std::unique_ptr<OrvZMemVirtualHandle[]> m_handles;
  OrvZBitArray m_slots;
  int32_t m_lActive = 0;
  int32_t m_lMaximum = 0;
  int32_t m_lInUse = 0;
  int32_t m_lSearch = 0;
  int32_t m_lDirty = 0;
  OrvZMemVirtualFileIO m_embeddedFileIO;
  int32_t m_lWriteBackCursor = 0;
  int32_t m_lPreloadCursor = 0;
  int32_t m_lGrowthStep = 0;
  std::string m_firstPath;
  std::string m_secondPath;
};
