// A filter that keeps the most recently read blocks of its source in memory: the shell's file items
// read memory-mapped files through it (blocks of 128 KiB, at most 16), so repeated reads of the same
// regions cost no copy out of the mapping and no call to the source.
//
// Why it is shaped as it is:
// - Block i covers source bytes i x block size to (i + 1) x block size - 1. The list's front is the
//   most recently used block; when the list is full the block at its back goes. Lookups are linear
//   from the front (the list is short).
// - A read takes cached blocks from memory and loads the others from the source: a block needed
//   whole is read straight into the caller's buffer and cached from there, a block needed in part
//   through a scratch block. A read stops at the first failure of the source and reports the bytes
//   delivered before it (-1 when it delivered nothing). The filter's position ends behind the bytes
//   delivered.
// - A write goes to the source first; the bytes the source took are then copied into the cached
//   blocks they touch (also when the source took only some of them), so the cache never serves
//   bytes older than the source's. A block written whole is cached when cache-on-write is set, and
//   a cached block that was written moves to the front when promote-on-write is set.
// - A block size below 1 caches nothing (every read goes to the source).
//
// The blocks and the scratch block are freed by Clear and with the stream. Class code
// KIND_CACHE_BLOCK; everything but Read and Write is the filter's.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFilter.h"

#include <cstdint>

class OrvZStorageCacheBlockElement;

class OrvZStorageCacheBlock : public OrvZStorageFilter {
 public:
  OrvZStorageCacheBlock(OrvZStorage* source, int32_t blockSize, int32_t maxBlocks);
  ~OrvZStorageCacheBlock() override;

  int32_t GetKind() override;
  int32_t Read(void* buffer, int32_t* length) override;
  int32_t Write(const void* data, int32_t* length) override;

  // The five operations added after the storage interface, in this order.
  //
  // Drops every cached block and the scratch block; 0.
  virtual int32_t Clear();
  virtual bool GetCacheOnWrite();
  virtual void SetCacheOnWrite(bool on);
  virtual bool GetPromoteOnWrite();
  virtual void SetPromoteOnWrite(bool on);

  int32_t m_lBlockSize;
  int32_t m_lMaxBlocks;
  OrvZList m_blocks;          // of OrvZStorageCacheBlockElement, front: most recently used
  OrvZBufferINT8U m_scratch;  // one block, allocated on first need
  bool m_bCacheOnWrite = true;
  bool m_bPromoteOnWrite = true;

 private:
  OrvZStorageCacheBlockElement* Find(int64_t index);
  void MoveToFront(OrvZStorageCacheBlockElement* element);
  void Drop(OrvZStorageCacheBlockElement* element);
  // Caches `count` bytes as block `index` at the front, dropping the least recently used block when
  // the list is full; nothing when memory is short.
  void Cache(int64_t index, const uint8_t* bytes, int32_t count);
};
