#include "OrvBasicLibs/OrvZ/OrvZPSColorModeData.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"

int32_t OrvZPSColorModeData::Read(OrvZStorage* storage, int32_t length) {
  if (length == 0) return 0;
  if (length < 0) return OrvZStorage::STATUS_FAILED;
  return OrvZStorageSkip(storage, length);
}
