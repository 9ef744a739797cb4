// Where complete paths get their storages. The storages of files (the system layer's file storage
// and its shared-access form) are built on the path classes, so the path classes cannot make them
// directly: the storage layer installs a factory (OrvYPathSpecUtil::SetStorageFactory) and the
// paths ask it. Until one is installed, NewStorageFile gives no storage, OpenStorage fails and the
// writability probe reports that no storage could be made.
//
// The factory also carries the few storage operations the writability probe needs, so the path
// classes never depend on the storage classes themselves.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"

#include <cstdint>

class OrvYPathSpecA;
class OrvZStorage;

class OrvYStorageFactory {
 public:
  virtual ~OrvYStorageFactory() = default;

  // A new storage for `path`, not opened yet: the shared-access storage when `shared`, else the
  // plain file storage. Null when none can be made. The caller owns it.
  virtual OrvZStorage* NewStorageFile(const OrvYPathSpecA& path, bool shared) = 0;
  // Hands a storage made by NewStorageFile to `holder`, which then owns it.
  virtual void HoldStorage(OrvZObjContainer<OrvZStorage>& holder, OrvZStorage* storage) = 0;
  // The file interface's Create of the storage's file (mode 1 read, 2 read and write, 3 write; the
  // file must not exist): 0, or a non-zero status.
  virtual int32_t CreateFile(OrvZStorage* storage, int32_t mode) = 0;
  // Writes `*length` bytes; 0 with *length taken, or a failure status.
  virtual int32_t Write(OrvZStorage* storage, const void* data, int32_t* length) = 0;
  // The file interface's Close.
  virtual int32_t CloseFile(OrvZStorage* storage) = 0;
  // Deletes a storage made by NewStorageFile that no holder took.
  virtual void DeleteStorage(OrvZStorage* storage) = 0;
};
