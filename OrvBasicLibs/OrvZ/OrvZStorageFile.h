// The file stream of the library: the storage interface over the file interface (its second base).
// Users open and close the file through OrvZFile4html (Create, Open, CreateOpen, Close) and read
// and write it through OrvZStorage.
//
// Why it is shaped as it is:
// - It keeps its own position, so GetPosition costs no system call; after a failure whose position
//   cannot be read back the position is -1.
// - The file interface's codes are mapped to storage codes (MapFileStatus): a short read becomes
//   ERR_END_OF_DATA with the bytes that came counted, a failed seek ERR_SEEK, other file errors
//   ERR_OUT_OF_RANGE.
// - Seek follows fseek: ORIGIN_END adds the offset to the size (Seek(-4, ORIGIN_END) is four bytes
//   before the end); a target beyond the end is allowed, a target before the start fails (ERR_SEEK).
// - It carries a cache-manager key made from the file's path, size and modification time when it
//   was constructed (OrvZFileIdentityKey), so results computed from the file are cached under it
//   and found again only while the file is unchanged. The system layer's file storage may set the
//   key later (SetCacheManKey) when it has none.
// - Without an open file the storage operations answer ERR_OUT_OF_RANGE (the file interface's
//   "not open" mapped) and the position stays as it was.
// - Positions and sizes are 32-bit: files of 2 GiB or more need the 64-bit file operations.
//
// Class code KIND_FILE, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZStorageFile : public OrvZStorage, public OrvZFile4html {
 public:
  // The file interface with the path (not opened); position 0; the key from the file's identity, or
  // zero when the path is empty.
  explicit OrvZStorageFile(const OrvZString& path);
  ~OrvZStorageFile() override;

  int32_t GetKind() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  // The file only grows (see OrvZFile4html::SetSizeFile); the status mapped.
  int32_t SetSize(int32_t size) override;
  // 0 when the size cannot be read.
  int32_t GetSize() override;
  int32_t Write(const void* data, int32_t* length) override;
  int32_t Read(void* buffer, int32_t* length) override;
  // The storage's and the file interface's flush alike.
  int32_t Flush() override;
  int32_t GetPath(OrvZString* path) override;
  // -1 for a null key out or when the stream has no key; else the key, 0.
  int32_t GetCacheManKey(OrvZCacheManKey* key) override;

  // The file interface's, and a file that opens stands at its start: the kept position follows, so
  // a stream closed at some position and opened again does not take the old position for the file's
  // (a Seek to it would be skipped).
  int32_t Create(int32_t mode) override;
  int32_t Open(int32_t mode) override;

  // Keeps `key` when the stream has none yet (true); otherwise keeps its own (false).
  bool SetCacheManKey(const OrvZCacheManKey& key);

  // File-interface status to storage status.
  static int32_t MapFileStatus(int32_t status);

  OrvZCacheManKey m_key;        // both halves 0: no key
  int32_t m_lFilePosition = 0;  // -1 after a failure whose position could not be read back

 protected:
  // The file interface of this object, called virtually (a subclass may replace it).
  OrvZFile4html& File() { return *this; }
  // The position read back from the open file, -1 when it cannot be.
  void ReadBackPosition();
  // The kept position moved on by `count` (read back when it is not known or would overflow).
  void Advance(int32_t count);
};
