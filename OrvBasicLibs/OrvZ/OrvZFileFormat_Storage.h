// The "Multi purpose file format." inside any storage: the same header and chunks as the file form,
// written at or read from the storage's position when the object is made, so a container can be
// embedded in a memory block or in another file. Container offsets count from that position (the
// origin).
//
// Transfers are all or nothing here as in the file form: a storage that delivers or takes fewer
// bytes than asked gives -10707 or -10706 (other failures of the storage are passed through), so a
// container cut short inside a header is reported, never read as if it were whole.
//
// Seeking back to patch a chunk's length remembers how far the storage had got; Close, and the
// destructor, put the storage back there (the end of the container). A container destroyed with a
// chunk open for writing finishes the chunk first.
//
// The storage is not owned and must outlive the object.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"

#include <cstdint>

class OrvZStorage;

class OrvZFileFormat_Storage : public OrvZFileFormat {
 public:
  // Remembers the storage's position as the origin; `write`: writes a new file header there,
  // otherwise reads and checks the header found there. The outcome is not reported: a failed open
  // leaves the object closed, so its chunk operations answer their not-open codes.
  OrvZFileFormat_Storage(OrvZStorage* storage, bool write);
  ~OrvZFileFormat_Storage() override;

  // Nothing to do for a storage: 0.
  int32_t FileCreateNew(const char* path) override;
  int32_t FileOpenRead(const char* path) override;
  int32_t FileOpenWrite(const char* path) override;
  // Puts the storage at the highest position seen before a backward seek, when it stands below it.
  int32_t FileClose() override;
  int32_t FileWrite(const void* data, int32_t n) override;
  int32_t FileRead(void* buffer, int32_t n) override;
  // File names have no meaning here: ERR_NOT_SUPPORTED.
  int32_t FileRemove(const char* path) override;
  int32_t FileRename(const char* oldPath, const char* newPath) override;
  int32_t SetFileName(const char* path) override;
  int32_t FileTell(int32_t* offset) override;
  int32_t FileSeek(int32_t offset) override;

  OrvZStorage* m_pStorage;
  int32_t m_lHighest = 0;  // highest storage position seen before a backward seek
  int32_t m_lOrigin = 0;   // storage position of the container's start

 protected:
  bool ContainerSize(int64_t* size) override;
};
