// The storage factory of the path classes made real: complete paths get the system layer's file
// storage, or its shared-access form when the library's start-up asked for shared storages
// (OrvYPathSpecUtil::s_bStorageFile2). The path classes reach it only through the OrvYStorageFactory
// hook, since these storages are built on the path classes.
//
// Install() puts the one process-wide instance into the hook; start-up code calls it once.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"

#include <cstdint>

class OrvYStorageFileFactory : public OrvYStorageFactory {
 public:
  OrvZStorage* NewStorageFile(const OrvYPathSpecA& path, bool shared) override;
  void HoldStorage(OrvZObjContainer<OrvZStorage>& holder, OrvZStorage* storage) override;
  // -1 for a storage that is no file storage.
  int32_t CreateFile(OrvZStorage* storage, int32_t mode) override;
  int32_t Write(OrvZStorage* storage, const void* data, int32_t* length) override;
  int32_t CloseFile(OrvZStorage* storage) override;
  void DeleteStorage(OrvZStorage* storage) override;

  // Installs the process-wide instance; answers the factory installed before.
  static OrvYStorageFactory* Install();
};
