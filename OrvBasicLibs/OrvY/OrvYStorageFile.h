// The system layer's file storage: a seekable byte stream over one file, named by a complete path
// or by a path text, through which image files are read and output files written.
//
// Why it is shaped as it is:
// - Reads never go to the file for exactly the bytes asked: they are served from up to four cached
//   blocks (current, previous, head, prefetch) and a miss reads a larger window around the position
//   (read-behind and read-ahead), from a read-only mapping of the file when it could be made, else by
//   positioned reads. The head slot keeps a block from the first 64 KiB at hand, where headers live.
// - In asynchronous mode the next block is prefetched by a job of the process-wide pool while the
//   caller works; prefetching is given up for good when too few prefetched blocks get used.
// - A short read (the file shrank under us) or a page of the mapping that can no longer be read is
//   never served as file data: the read fails with ERR_READ_STOPPED and delivers nothing more.
// - Open, Read, Write, Close, Seek, GetPosition and GetSize take the main lock, so one storage may be
//   used from several threads. A read lock serialises the positioned reads on the shared handle.
// - Files opened for reading or updating are limited to 0x7FFFFFFF bytes (32-bit positions).
// - The cache key is made once, for a storage opened for reading on a complete path: the path, the
//   file's modification time and its size, so a rewritten file gets a new key.
// - An optional read analyser records which parts of the file are read; a stored analyser of earlier
//   opens (from OrvZFileReadAnalizerDataBase) predicts the window to read and the block to prefetch.
//
// The C-file part of the file interface is never used; its operations not overridden here fail as
// for a missing file.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>

class OrvYStorageFileAsyncRead;

class OrvYStorageFile : public OrvZStorageFile {
 public:
  using Block = std::shared_ptr<OrvYStorageFileAsyncRead>;

  // Blocks that start at or below this offset move to the head slot when pushed out.
  static constexpr int32_t HEAD_LIMIT = 65536;

  explicit OrvYStorageFile(const OrvYPathSpecA& path);
  explicit OrvYStorageFile(const OrvZString& pathText);
  ~OrvYStorageFile() override;

  // ---- storage interface ----
  int32_t GetKind() override;  // KIND_WIN_FILE
  // ORIGIN_START / ORIGIN_END (size + offset) / ORIGIN_CURRENT. ERR_SEEK when closed, for a target
  // below 0, beyond the size in read mode, or beyond 32 bits; the position then stays.
  int32_t Seek(int32_t offset, int32_t origin) override;
  // -1 when closed.
  int32_t GetPosition() override;
  // ERR_NOT_SUPPORTED: the size follows the writes.
  int32_t SetSize(int32_t size) override;
  // -1 when closed, -2 when the size does not fit in 32 bits.
  int32_t GetSize() override;
  // At the position; the size grows with a write past it. ERR_WRITE_STOPPED on any failure (*length
  // 0 when nothing was written, the bytes written after a short write).
  int32_t Write(const void* data, int32_t* length) override;
  // -1 for a negative length; ERR_END_OF_DATA when the request reaches past the end (the bytes up to
  // it delivered); ERR_READ_STOPPED when data could not be read; ERR_SEEK when closed.
  int32_t Read(void* buffer, int32_t* length) override;
  // Writes reach the system at once, so there is nothing to hand on: 0 while open, FILE_ERR_NOT_OPEN
  // when closed.
  int32_t Flush() override;
  // The path text given to the text constructor (empty for a complete path); 0.
  int32_t GetPath(OrvZString* path) override;
  int32_t GetCacheManKey(OrvZCacheManKey* key) override;
  // Read-behind, read-ahead and prefetch length; kept over later opens. 0.
  int32_t SetReadBlockSizes(int32_t readBehind, int32_t readAhead, int32_t prefetchLength) override;
  int32_t ResetReadRange() override;
  // Lowest and highest offsets asked, lowest and highest read from the file (-1 when none).
  int32_t GetReadRange(int32_t* askedLow, int32_t* askedHigh, int32_t* readLow, int32_t* readHigh) override;
  // Attaches the stored analyser; when one is attached already, this opening's records are merged
  // into the old one first and the own analyser is re-blocked to the new one's block size.
  int32_t SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer> analizer) override;
  int32_t EnableReadAnalysis(bool on) override;

  // ---- file interface ----
  OrvZString GetPath() override;
  // Create refuses an existing file, Open a missing one (Open(3) empties an existing file); 0xFFFF
  // (-1) when open already, for an unknown mode, or when the file cannot be opened or is too large.
  int32_t Create(int32_t mode) override;
  int32_t Open(int32_t mode) override;
  int32_t Remove() override;  // not supported: -1
  int32_t Close() override;   // -1 when not open
  int32_t CreateOpen(int32_t mode) override;
  // File origins (0 start, 1 end, 2 current) turned into the storage's; -1 for another origin.
  int32_t SeekFile(int32_t offset, int32_t origin) override;
  int32_t Tell(int32_t* position) override;
  int32_t Seek64(int64_t offset, int32_t origin) override;
  int32_t Tell64(int64_t* position) override;
  // The file's size; FILE_ERR_NOT_OPEN when closed.
  int32_t GetSize64(int64_t* size) override;
  bool Exists() override;
  int32_t Rename(OrvZFile4html* target) override;  // not supported: -1
  int32_t Reopen() override;                       // not supported: -1

  bool IsFileOpen() const { return m_bOpen; }
  // A copy of the complete path given to the path constructor (unset for a path text).
  void GetPathSpec(OrvYPathSpecA* out) const { *out = m_path; }
  bool HasMapping() const { return m_hMapping != nullptr; }

  // Reads `length` bytes at `offset` from the file under the read lock; true only when all came.
  // Virtual so that tests can watch or disturb the file reads.
  virtual bool ReadFileAt(int32_t offset, void* buffer, int32_t length);

  // Settings the creator chooses before Open.
  bool m_bUseFileMapping = true;
  bool m_bAsyncRead = false;
  bool m_bUseThreadService = false;

  // Read statistics and block slots (read under the main lock, or by tests between calls).
  int32_t m_lReadBehind = 0;
  int32_t m_lReadAhead = 0;
  int32_t m_lPrefetchLength = 0;
  int32_t m_lPrefetchHits = 0;
  int32_t m_lPrefetchTries = 0;
  Block m_current;
  Block m_prefetch;
  Block m_previous;
  Block m_head;

 private:
  int32_t OpenFile(int32_t mode, bool create);
  bool WidePath(std::u16string* out) const;
  int32_t SeekLocked(int32_t offset, int32_t origin);
  int32_t BlockRead(uint8_t* buffer, int32_t* length);
  int32_t StartAsyncRead(Block* slot, int32_t length, int32_t offset, bool asynchronous);
  void PrefetchDecision();
  // The bounding range of [start, end) less what the blocks hold; false when nothing is left.
  bool SubtractHeld(int32_t start, int32_t end, int32_t* outStart, int32_t* outLength) const;
  OrvZFileReadAnalizer* StoredAnalizer() const;
  void DropBlocks();

  OrvZSemaphoreX m_mainLock;
  OrvZSemaphoreX m_readLock;
  OrvZString m_strPathText;
  OrvYPathSpecA m_path;
  bool m_bPathComplete = false;
  bool m_bOpen = false;
  int64_t m_llFileSize = 0;
  HANDLE m_hHandle = nullptr;
  HANDLE m_hMapping = nullptr;
  uint32_t m_ulGranularity = 1;
  bool m_bBlockSizesFixed = false;
  int32_t m_lAskedLow = -1;
  int32_t m_lAskedHigh = -1;
  int32_t m_lReadLow = -1;
  int32_t m_lReadHigh = -1;
  OrvZObjContainer<OrvZFileReadAnalizer> m_storedAnalizer;
  OrvZFileReadAnalizer m_analizer;
  bool m_bReadAnalysis = false;
};
