// A read-only stream over a memory-mapped file: the whole file is mapped once and reads are copies
// out of the view, so repeated reads of the same regions (the shell's file items read through a
// block cache over it) cost no system call.
//
// Why it is shaped as it is:
// - Construction opens and maps the file; any failure leaves a stream that is not ready (size 0,
//   every read -1). An empty file cannot be mapped and so gives a stream that is not ready, and so
//   does a file of 2 GiB or more, which 32-bit positions cannot address (it is refused rather than
//   read as a shorter file).
// - A page of the file that can no longer be brought in (the file was cut short or its device
//   failed while it was mapped) would end the process on a plain copy; Read copies through
//   OrvZMemCopy and answers ERR_FILE with *length 0 and the position unchanged instead.
//   GetDirectBuffer hands out the view itself: callers copy out of it with OrvZMemCopy too.
// - Position, size and Seek are the base class's (ORIGIN_END counts backwards from the end). The
//   size can be narrowed and widened again up to the mapped length, never beyond it; writes are
//   refused. Capabilities read, seek and size known (0xA1); class code KIND_MEM_BROWSE.
//
// The file is opened for reading with other readers allowed.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class OrvYStorageFileRead : public OrvZStorage {
 public:
  explicit OrvYStorageFileRead(const WCHAR* path);
  ~OrvYStorageFileRead() override;

  int32_t GetKind() override;
  // Sizes from 0 to the mapped length.
  int32_t SetSize(int32_t size) override;
  // -1 when not ready. A request that passes the end is cut: *length the bytes that came,
  // ERR_END_OF_DATA.
  int32_t Read(void* buffer, int32_t* length) override;
  int32_t GetCapabilities() override;
  // The view at the position and the bytes from there to the size; null when not ready.
  const uint8_t* GetDirectBuffer(int32_t* remaining) override;

  bool IsReady() const { return m_bReady; }

  std::u16string m_strPath;
  HANDLE m_hFile = nullptr;
  HANDLE m_hMapping = nullptr;
  const uint8_t* m_pView = nullptr;
  int32_t m_lMappedLength = 0;
  bool m_bReady = false;

 private:
  void Release();
};
