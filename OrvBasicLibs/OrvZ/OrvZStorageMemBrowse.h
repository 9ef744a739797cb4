// A read-only view of a caller's memory block: colour profiles, embedded thumbnails and similar
// blocks are read through it without a copy. It may carry a cache-manager key that identifies the
// bytes (m_key, set by the owner of the block), so that tables computed from them can be cached.
//
// The block stays the caller's and must outlive the view. Position, size and Seek are the base
// class's (ORIGIN_END counts backwards from the end; targets are clamped, never reported). Writes
// are refused (ERR_NOT_SUPPORTED). Class code KIND_MEM_BROWSE, capabilities read, seek and size
// known (0xA1).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZStorageMemBrowse : public OrvZStorage {
 public:
  // Views `length` bytes at `data`; a null block views nothing (size 0). No key.
  OrvZStorageMemBrowse(const void* data, int32_t length);
  ~OrvZStorageMemBrowse() override;

  int32_t GetKind() override;
  // Up to the size: a request that passes the end is cut (*length says how many came) and still
  // answers 0; ERR_END_OF_DATA with *length 0 at or beyond the end.
  int32_t Read(void* buffer, int32_t* length) override;
  // The view can be narrowed to fewer bytes and widened again up to the block it was given; a size
  // beyond that block answers ERR_OUT_OF_RANGE, since reads would pass the caller's bytes.
  int32_t SetSize(int32_t size) override;
  int32_t GetCapabilities() override;
  // The key when one was given (both halves not zero), 0; otherwise the base answer (-1).
  int32_t GetCacheManKey(OrvZCacheManKey* key) override;

  // The two operations added after the storage interface, in this order.
  //
  // Views another block (a null block with a length views nothing); a position beyond the new size
  // is clamped. 0.
  virtual int32_t Attach(const void* data, int32_t length);
  virtual const uint8_t* GetData();

  const uint8_t* m_pData = nullptr;  // the caller's bytes
  int32_t m_lViewLength = 0;         // bytes of the block given with it
  OrvZCacheManKey m_key;             // both halves 0: no key
};
