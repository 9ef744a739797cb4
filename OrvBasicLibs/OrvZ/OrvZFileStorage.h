// A thin file stream: the storage interface over the file interface (its second base) that asks the
// file for everything, keeping no position of its own and reporting the file interface's codes as
// they are (FILE_ERR_READ_SHORT for a short read, FILE_ERR_WRITE_SHORT for a short write).
// OrvZStorageFile is the fuller form (own position, mapped codes, cache key).
//
// Seek follows fseek (ORIGIN_END adds the offset to the size). Without an open file the position
// and size read 0. The storage's Flush is the base's (0); the file interface's Flush is the file's.
//
// Class code KIND_STORAGE, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZFileStorage : public OrvZStorage, public OrvZFile4html {
 public:
  explicit OrvZFileStorage(const OrvZString& path);
  ~OrvZFileStorage() override;

  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  int32_t SetSize(int32_t size) override;
  int32_t GetSize() override;
  // *length: the file position after the transfer minus the one before it.
  int32_t Write(const void* data, int32_t* length) override;
  int32_t Read(void* buffer, int32_t* length) override;

  // Both bases name these; called on this class they are the storage's.
  using OrvZStorage::Flush;
  using OrvZStorage::GetPath;

 private:
  // The file position, 0 when it cannot be read.
  int32_t FilePosition();
};
