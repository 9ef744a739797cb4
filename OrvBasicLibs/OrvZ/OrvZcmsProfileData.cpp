#include "OrvBasicLibs/OrvZ/OrvZcmsProfileData.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

#include <cstring>
#include <new>

OrvZcmsProfileData::OrvZcmsProfileData(const void* bytes, int32_t length) {
  if (bytes == nullptr || length <= 0) return;
  OrvZStorageMemBrowse view(bytes, length);
  ReadFromStorage(&view);
}

const void* OrvZcmsProfileData::GetPlatformProfile() { return nullptr; }

bool OrvZcmsProfileData::LoadSystemDefault() { return false; }

OrvZcmsProfileData* OrvZcmsProfileData::Clone() const {
  auto* copy = new (std::nothrow) OrvZcmsProfileData();
  if (copy == nullptr || !HasData()) return copy;
  auto* storage = new (std::nothrow) OrvZStorageMemory(nullptr, 0);
  if (storage == nullptr) {
    delete copy;
    return nullptr;
  }
  const int32_t n = GetByteCount();
  if (n > 0) {
    if (storage->SetSize(n) != 0 || storage->GetData() == nullptr) {
      delete storage;
      delete copy;
      return nullptr;
    }
    int32_t length = n;
    storage->Write(GetBytes(), &length);
    storage->Seek(0, OrvZStorage::ORIGIN_START);
  }
  copy->m_storage.Attach(storage);
  return copy;
}

const uint8_t* OrvZcmsProfileData::GetBytes() const {
  OrvZStorageMemory* storage = m_storage.Get();
  return storage != nullptr && storage->GetSize() > 0 ? storage->GetData() : nullptr;
}

int32_t OrvZcmsProfileData::GetByteCount() const {
  OrvZStorageMemory* storage = m_storage.Get();
  return storage != nullptr && storage->GetData() != nullptr ? storage->GetSize() : 0;
}

bool OrvZcmsProfileData::ReadFromStorage(OrvZStorage* source) {
  auto* storage = new (std::nothrow) OrvZStorageMemory(nullptr, 0);
  if (storage == nullptr) return false;
  m_storage.Attach(storage);
  if (source == nullptr) return false;

  OrvZSemaphoreXRecursiveLocker locker(&source->m_storageLock, __LINE__, __FILE__);
  const int32_t start = source->GetPosition();
  // The source's position is given back whatever happens below.
  struct Restore {
    OrvZStorage* source;
    int32_t position;
    ~Restore() { source->Seek(position, OrvZStorage::ORIGIN_START); }
  } restore{source, start};

  const int64_t remaining = static_cast<int64_t>(source->GetSize()) - start;
  if (remaining < 5) return false;
  uint8_t sizeField[4];
  int32_t length = 4;
  if (source->Read(sizeField, &length) != 0 || length != 4) return false;
  const int64_t declared = static_cast<int32_t>(OrvZcmsReadUInt32(sizeField));
  if (declared > remaining) return false;
  // A plausible size field bounds the profile (data may follow it in the stream); a field too
  // small to hold a header is not trusted, and the profile runs to the end of the stream.
  const int64_t profileLength = declared >= MIN_PROFILE_SIZE ? declared : remaining;
  if (storage->SetSize(static_cast<int32_t>(profileLength)) != 0 || storage->GetData() == nullptr) return false;
  // The storage owns the buffer SetSize gave it, so its bytes may be filled in place.
  uint8_t* target = const_cast<uint8_t*>(storage->GetData());
  std::memcpy(target, sizeField, 4);
  target += 4;
  int32_t rest = static_cast<int32_t>(profileLength - 4);
  const int32_t wanted = rest;
  if (source->Read(target, &rest) != 0 || rest != wanted) return false;
  return true;
}
