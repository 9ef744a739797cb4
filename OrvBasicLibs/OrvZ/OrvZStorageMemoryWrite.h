// A growable stream over a buffer it owns: encoders write JPEG, TIFF, settings and container data
// into it before the bytes go elsewhere, and readers may read them back in place.
//
// Why it is shaped as it is:
// - It grows in fixed steps of 153,600 bytes, so a stream that takes many small writes reallocates
//   seldom; only the first allocation can be made smaller (SetFirstAllocSize: users set 16 KiB,
//   64 KiB or 128 KiB for streams they expect to stay small).
// - Seeking never grows it, and a seek outside 0..size is reported (ERR_OUT_OF_RANGE) after the
//   position was clamped. ORIGIN_END adds the offset to the size, as fseek does: Seek(-1,
//   ORIGIN_END) is the last byte.
// - Bytes that SetSize adds read as zeros.
// - A write that cannot get its memory (or would pass 2 GiB) answers ERR_NO_MEMORY, takes nothing
//   and leaves the stream as it was.
//
// Blocks come from platform::HeapAllocate. Class code KIND_MEMORY_WRITE, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZStorageMemoryWrite : public OrvZStorage {
 public:
  static constexpr int32_t GROW_STEP = 153600;

  // Empty: no buffer, size 0, position 0, first allocation GROW_STEP bytes.
  OrvZStorageMemoryWrite();
  ~OrvZStorageMemoryWrite() override;

  int32_t GetKind() override;
  // Origins: ORIGIN_START the offset, ORIGIN_END size + offset, ORIGIN_CURRENT position + offset;
  // any other origin answers 0 and does not move. A target below 0 or beyond the size moves to 0 or
  // to the size and answers ERR_OUT_OF_RANGE.
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  // A larger size gets a zero-filled block of whole steps holding the old bytes; a smaller size is
  // kept without moving the position. 0; ERR_OUT_OF_RANGE for a negative size and ERR_NO_MEMORY
  // when the block cannot be had (nothing changes).
  int32_t SetSize(int32_t size) override;
  int32_t GetSize() override;
  // Takes all bytes at the position, growing as needed; the size becomes at least the new position.
  int32_t Write(const void* data, int32_t* length) override;
  // Up to the size; ERR_END_OF_DATA with *length 0 at or beyond it.
  int32_t Read(void* buffer, int32_t* length) override;
  // The buffer at the position and the bytes from there to the size; null before the first
  // allocation.
  const uint8_t* GetDirectBuffer(int32_t* remaining) override;

  // Size of the first allocation (0 or less: whole steps for the first write).
  void SetFirstAllocSize(int32_t bytes) { m_lFirstAllocSize = bytes; }
  // The bytes written so far (GetSize of them); they stay the stream's.
  uint8_t* GetData() { return m_pBuffer; }

  uint8_t* m_pBuffer = nullptr;  // owned; null until the first write or size change
  int32_t m_lCapacity = 0;       // bytes allocated
  int32_t m_lDataSize = 0;       // end of the data: highest position written, or the size last set
  int32_t m_lDataPosition = 0;
  int32_t m_lStepCount = 0;  // whole GROW_STEP steps of the last allocation
  int32_t m_lFirstAllocSize = GROW_STEP;

 private:
  // Replaces the buffer by one of `capacity` bytes holding the first `keep` bytes of the old one,
  // the rest zeroed when `zero` is set; false (nothing changed) when the block is refused.
  bool Reallocate(int32_t capacity, int32_t keep, bool zero);
};
