// A read-write view of a fixed caller block that reports transfers cut short at the block's end:
// a read that passes the end answers ERR_READ_STOPPED, a write ERR_WRITE_STOPPED, with *length the
// bytes that moved. Position and Seek are the base class's.
//
// The size may be set below the block's length and back, never beyond it (ERR_OUT_OF_RANGE): the
// bytes behind the block are not the stream's. The block must be writable and outlive the view.
//
// Class code KIND_STORAGE, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZMemoryStorage : public OrvZStorage {
 public:
  // Views `length` bytes at `data` (null: nothing).
  OrvZMemoryStorage(void* data, int32_t length);
  ~OrvZMemoryStorage() override;

  // Sizes from 0 to the block's length.
  int32_t SetSize(int32_t size) override;
  int32_t Read(void* buffer, int32_t* length) override;
  int32_t Write(const void* data, int32_t* length) override;

  // The two operations added after the storage interface, in this order.
  //
  // Views another block, then sets the size to its length (SetSize's status).
  virtual int32_t Attach(void* data, int32_t length);
  virtual uint8_t* GetData();

  uint8_t* m_pData = nullptr;  // the caller's bytes
  int32_t m_lBlockLength = 0;  // bytes of the block
};
