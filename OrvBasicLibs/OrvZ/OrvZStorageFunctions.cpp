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

int32_t OrvZStorageSkip(OrvZStorage* storage, int32_t length) {
  if (storage == nullptr || length < 0) return OrvZStorage::STATUS_FAILED;
  if (length == 0) return 0;
  const int32_t caps = storage->GetCapabilities();
  if ((caps & OrvZStorage::CAN_SEEK) != 0 && (caps & OrvZStorage::SIZE_KNOWN) != 0) {
    const int64_t position = storage->GetPosition();
    const int64_t size = storage->GetSize();
    if (position + length > size) {
      storage->Seek(static_cast<int32_t>(size), OrvZStorage::ORIGIN_START);
      return OrvZStorage::ERR_END_OF_DATA;
    }
    const int32_t status = storage->Seek(static_cast<int32_t>(position + length), OrvZStorage::ORIGIN_START);
    if (status != 0) return status;
    return storage->GetPosition() == position + length ? 0 : OrvZStorage::ERR_SEEK;
  }
  uint8_t piece[4096];
  int32_t left = length;
  while (left > 0) {
    int32_t n = std::min<int32_t>(left, sizeof(piece));
    const int32_t status = storage->Read(piece, &n);
    if (status != 0) return status;
    if (n <= 0) return OrvZStorage::ERR_END_OF_DATA;
    left -= n;
  }
  return 0;
}
