// The paging file of the image sections on this system: every operation of the portable paging
// file (OrvZMemVirtualFileIO) done with direct file calls on one descriptor.
//
// The file is private to the process and must never outlive it, so Create makes it new (O_EXCL,
// mode 0600) and unlinks it at once: from then on only the descriptor names it, and the system
// frees its space when the descriptor is closed, also when the process dies. A later delete by name
// finds nothing and counts as done. Growth reserves the disk blocks (posix_fallocate), so a full
// disk shows up as a failed Expand instead of a failed write into a hole later; Expand also
// shrinks, so a store gives disk space back as its live part gets smaller.
//
// Transfers loop over pread/pwrite until all bytes moved (EINTR is retried); anything less is a
// failed transfer. With statistics on, transfers are timed with the performance counter and
// counted, separately for transfers that do not start where the previous one ended.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"

#include <cstdint>
#include <string>

class OrvYTccbFileIO : public OrvZMemVirtualFileIO {
 public:
  OrvYTccbFileIO();
  ~OrvYTccbFileIO() override;

  int16_t Create(const char* path, uint64_t size) override;
  int16_t Open(const char* path, uint64_t expectedSize) override;
  // Deletes the file at `path`; a name that no longer exists (the paging file itself is unlinked
  // when created) counts as deleted.
  int16_t Delete(const char* path) override;
  // A persistent copy of the whole file at `path` (replacing any file there).
  int16_t CopyTo(const char* path) override;
  int16_t Close() override;
  int16_t Read(void* buffer, uint64_t length, uint64_t position) override;
  int16_t Write(const void* buffer, uint64_t length, uint64_t position) override;
  int16_t Flush() override;
  // Grows (reserving disk blocks) or shrinks the file; under the object's lock.
  int16_t Expand(uint64_t size) override;
  // Nothing to do: the descriptor stays valid.
  int16_t Reopen() override;
  uint64_t GetSize() override;

  // The descriptor, -1 while closed (tests read the file's real size through it).
  int GetDescriptor() const { return m_hFile; }

  // The native path of a path text of the library (an encoded wide text or a byte path); false when
  // an encoded text cannot be decoded.
  static bool NativePathOf(const char* path, std::string* native);

  uint64_t m_ullBytesRead = 0;
  uint64_t m_ullReads = 0;
  uint64_t m_ullReadTime = 0;
  uint64_t m_ullScatteredBytesRead = 0;
  uint64_t m_ullScatteredReads = 0;
  uint64_t m_ullLastScatteredReadTime = 0;
  uint64_t m_ullBytesWritten = 0;
  uint64_t m_ullWrites = 0;
  uint64_t m_ullWriteTime = 0;
  uint64_t m_ullScatteredBytesWritten = 0;
  uint64_t m_ullScatteredWrites = 0;
  uint64_t m_ullLastScatteredWriteTime = 0;
  uint64_t m_ullNextPosition = 0;
  bool m_bStatistics = false;

 private:
  // Records one transfer of `bytes` at `position` that took `ticks` performance-counter ticks.
  void Count(bool write, uint64_t position, uint64_t bytes, int64_t ticks);

  int m_hFile = -1;
  uint64_t m_ullSize = 0;
  std::string m_nativePath;
};
