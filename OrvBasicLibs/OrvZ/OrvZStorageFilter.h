// A stream that passes every operation to another stream, its source, and keeps a copy of the
// source's position: the base of streams that change how a source is read (the block cache).
//
// The source is not owned and may be null: then the operations answer ERR_NO_SOURCE (GetPosition
// too, as its value), the size is 0 and the capabilities are none. A transfer that the source ends
// with a nonzero status (a read cut at the end) may still have moved the source, so the kept
// position is then read back from the source instead of being left behind.
//
// Class code KIND_FILTER; capabilities and size are the source's.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZStorageFilter : public OrvZStorage {
 public:
  // Keeps the source (or null) and its position.
  explicit OrvZStorageFilter(OrvZStorage* source);
  ~OrvZStorageFilter() override;

  int32_t GetKind() override;
  // The source's operation; on success the position is read back from the source.
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  int32_t SetSize(int32_t size) override;
  int32_t GetSize() override;
  int32_t Write(const void* data, int32_t* length) override;
  int32_t Read(void* buffer, int32_t* length) override;
  int32_t Flush() override;
  int32_t GetCapabilities() override;

  OrvZStorage* m_pSource = nullptr;  // not owned
  int32_t m_lFilterPosition = 0;     // the source's position as last known

 protected:
  // After a transfer of the source: on 0 the kept position moves by `moved`, otherwise it is read
  // back from the source.
  void Follow(int32_t status, int32_t moved);
};
