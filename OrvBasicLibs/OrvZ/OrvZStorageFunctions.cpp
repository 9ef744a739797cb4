#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <algorithm>
#include <new>

int32_t OrvZCopyStorage(OrvZStorage* source, OrvZStorage* destination, int32_t count, int32_t chunkSize) {
  if (source == nullptr || destination == nullptr || chunkSize < 1) return OrvZStorage::STATUS_FAILED;
  int64_t remaining = count;
  if (count <= 0) remaining = static_cast<int64_t>(source->GetSize()) - source->GetPosition();
  if (remaining <= 0) return OrvZStorage::STATUS_FAILED;
  const int32_t bufferSize = static_cast<int32_t>(std::min<int64_t>(remaining, chunkSize));
  OrvZBufferINT8U buffer;
  if (buffer.Create(bufferSize) == nullptr) return OrvZStorage::STATUS_FAILED;
  while (remaining > 0) {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(remaining, bufferSize));
    int32_t got = want;
    int32_t status = source->Read(buffer.m_pData, &got);
    if (status != OrvZStorage::STATUS_OK) return status;
    if (got != want) return OrvZStorage::STATUS_FAILED;
    int32_t taken = got;
    status = destination->Write(buffer.m_pData, &taken);
    if (status != OrvZStorage::STATUS_OK) return status;
    if (taken != got) return OrvZStorage::STATUS_FAILED;
    remaining -= got;
  }
  return OrvZStorage::STATUS_OK;
}

OrvZStorageFile* OrvZCreateStorageFile(const char* path) {
  try {
    return new OrvZStorageFile(OrvZString::FromPath(path));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
