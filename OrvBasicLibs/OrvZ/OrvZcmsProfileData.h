// The raw bytes of one ICC profile, held in an owned memory storage. It says nothing about whether
// the bytes form a valid profile: OrvZcmsProfile validates them when it opens. The image-buffer
// host derives from it to describe the bytes to the platform colour system.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemory.h"

#include <cstdint>

class OrvZcmsProfileData {
 public:
  // The smallest size a profile can have: the header and the tag count.
  static constexpr int32_t MIN_PROFILE_SIZE = 132;

  // Empty (no storage).
  OrvZcmsProfileData() = default;
  // Reads the profile from a copy-free view of the caller's block (ReadFromStorage); empty for a
  // null block or a length below 1.
  OrvZcmsProfileData(const void* bytes, int32_t length);
  OrvZcmsProfileData(const OrvZcmsProfileData&) = delete;
  OrvZcmsProfileData& operator=(const OrvZcmsProfileData&) = delete;

  virtual ~OrvZcmsProfileData() = default;
  // A description of the bytes for the platform colour system; none here.
  virtual const void* GetPlatformProfile();
  // Loads the system's default colour-space profile; false here.
  virtual bool LoadSystemDefault();
  // A new object holding its own copy of the bytes (or none when this one holds none).
  virtual OrvZcmsProfileData* Clone() const;

  // Reads a profile from the source's position on, under the source's storage lock: a new empty
  // storage is held at once (so HasData is true even when the read fails). The profile's length is
  // its size field when that is plausible (at least 132 and within the bytes left), all bytes left
  // when the field is smaller than 132; a field beyond the bytes left fails. The source's position
  // is restored on every exit. False when fewer than 5 bytes are left or a read fails.
  bool ReadFromStorage(OrvZStorage* source);

  bool HasData() const { return m_storage.Get() != nullptr; }
  OrvZStorageMemory* GetStorage() const { return m_storage.Get(); }
  // The held bytes and their number; null and 0 without a storage or with an empty one.
  const uint8_t* GetBytes() const;
  int32_t GetByteCount() const;

  OrvZStDeleter<OrvZStorageMemory> m_storage;
};
