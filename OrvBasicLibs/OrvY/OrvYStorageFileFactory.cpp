#include "OrvBasicLibs/OrvY/OrvYStorageFileFactory.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFile2.h"

#include <new>

OrvZStorage* OrvYStorageFileFactory::NewStorageFile(const OrvYPathSpecA& path, bool shared) {
  try {
    if (shared) return new OrvYStorageFile2(path, nullptr, nullptr);
    return new OrvYStorageFile(path);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void OrvYStorageFileFactory::HoldStorage(OrvZObjContainer<OrvZStorage>& holder, OrvZStorage* storage) {
  const uint32_t size =
      dynamic_cast<OrvYStorageFile2*>(storage) != nullptr ? sizeof(OrvYStorageFile2) : sizeof(OrvYStorageFile);
  holder.SetContents(storage, size);
}

int32_t OrvYStorageFileFactory::CreateFile(OrvZStorage* storage, int32_t mode) {
  auto* file = dynamic_cast<OrvZStorageFile*>(storage);
  return file != nullptr ? file->Create(mode) : OrvZStorage::STATUS_FAILED;
}

int32_t OrvYStorageFileFactory::Write(OrvZStorage* storage, const void* data, int32_t* length) {
  return storage != nullptr ? storage->Write(data, length) : OrvZStorage::STATUS_FAILED;
}

int32_t OrvYStorageFileFactory::CloseFile(OrvZStorage* storage) {
  auto* file = dynamic_cast<OrvZStorageFile*>(storage);
  return file != nullptr ? file->Close() : OrvZStorage::STATUS_FAILED;
}

void OrvYStorageFileFactory::DeleteStorage(OrvZStorage* storage) { delete storage; }

OrvYStorageFactory* OrvYStorageFileFactory::Install() {
  static OrvYStorageFileFactory* factory = new OrvYStorageFileFactory();  // lives until the process ends
  return OrvYPathSpecUtil::SetStorageFactory(factory);
}
