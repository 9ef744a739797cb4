// The paging file of a block store, reached through one object so that the store never touches a
// file itself and a platform can put its own file calls underneath (OrvYTccbFileIO).
//
// This portable form goes through the library's file stream. It never shortens a file (Expand
// refuses a smaller size), so a store on it keeps the disk space of its largest extent until the
// file is closed and deleted. Positions and sizes are byte counts; every operation answers a
// 16-bit status, 0 for success.
//
// No lock is taken by the portable operations: the object is used under its store's lock. The
// lock member exists for platform forms whose Expand can be reached from elsewhere.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZFileStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

// Status codes of the paging-file objects.
inline constexpr int16_t ORVZ_VMFILE_FAILED = -1;
inline constexpr int16_t ORVZ_VMFILE_NO_MEMORY = -10003;
inline constexpr int16_t ORVZ_VMFILE_ALREADY_OPEN = -10308;
inline constexpr int16_t ORVZ_VMFILE_NOT_OPEN_CLOSE = -10309;
inline constexpr int16_t ORVZ_VMFILE_CANNOT_OPEN = -10310;
inline constexpr int16_t ORVZ_VMFILE_SEEK = -10312;
inline constexpr int16_t ORVZ_VMFILE_WRITE = -10313;
inline constexpr int16_t ORVZ_VMFILE_READ = -10314;
inline constexpr int16_t ORVZ_VMFILE_NOT_OPEN = -10315;
inline constexpr int16_t ORVZ_VMFILE_SIZE_DIFFERS = -10319;
inline constexpr int16_t ORVZ_VMFILE_EXPAND = -10320;
inline constexpr int16_t ORVZ_VMFILE_EXISTS = -10322;

// Position meaning "where the file stands now".
inline constexpr uint64_t ORVZ_VMFILE_CURRENT = ~0ull;

class OrvZMemVirtualFileIO {
 public:
  OrvZMemVirtualFileIO();
  // Closes an open file.
  virtual ~OrvZMemVirtualFileIO();
  OrvZMemVirtualFileIO(const OrvZMemVirtualFileIO&) = delete;
  OrvZMemVirtualFileIO& operator=(const OrvZMemVirtualFileIO&) = delete;

  // A new file (an existing one is never replaced: ORVZ_VMFILE_EXISTS), grown to `size` bytes.
  virtual int16_t Create(const char* path, uint64_t size);
  // An existing file for reading and writing; `expectedSize` other than ORVZ_VMFILE_CURRENT must
  // match its size.
  virtual int16_t Open(const char* path, uint64_t expectedSize);
  // Deletes the file at `path`, whether or not this object has a file open.
  virtual int16_t Delete(const char* path);
  // Writes a copy of the whole open file to a new file at `path` (replacing any file there); the
  // copy stays on disk.
  virtual int16_t CopyTo(const char* path);
  virtual int16_t Close();
  virtual int16_t Read(void* buffer, uint64_t length, uint64_t position);
  virtual int16_t Write(const void* buffer, uint64_t length, uint64_t position);
  virtual int16_t Flush();
  // Sets the file size; this form only grows (a smaller size: ORVZ_VMFILE_EXPAND).
  virtual int16_t Expand(uint64_t size);
  // Closes and opens the file again, reading its size afresh.
  virtual int16_t Reopen();
  // The size as last set or read.
  virtual uint64_t GetSize();

  bool IsOpen() const { return m_storage.Get() != nullptr; }

 protected:
  OrvZStDeleter<OrvZString> m_path;
  OrvZStDeleter<OrvZFileStorage> m_storage;
  uint64_t m_size = 0;

 public:
  OrvZSemaphoreX m_lock;
};
