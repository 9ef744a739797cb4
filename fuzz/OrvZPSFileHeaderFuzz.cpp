// Fuzz target: the layered-image file header and the two section readers over bytes from outside.
// After a header that reads, three 32-bit big-endian section lengths follow (colour mode, image
// resources, layers); each section is passed over. The stream's position must stay inside the input.
#include "OrvBasicLibs/OrvZ/OrvZPSColorModeData.h"
#include "OrvBasicLibs/OrvZ/OrvZPSFileHeader.h"
#include "OrvBasicLibs/OrvZ/OrvZPSLayerMaskInformation.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Length(OrvZStorage* storage, int32_t* length) {
  uint8_t b[4];
  if (storage->ReadExact(b, 4) != 0) return false;
  *length = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
  OrvZPSFileHeader header;
  if (header.Read(&storage) != 0) return 0;
  if (header.GetChannels() < 0 || header.GetDepth() < 0) std::abort();
  int32_t length = 0;
  OrvZPSColorModeData colourMode;
  OrvZPSLayerMaskInformation layers;
  if (!Length(&storage, &length) || colourMode.Read(&storage, length) != 0) return 0;
  if (!Length(&storage, &length) || OrvZStorageSkip(&storage, length) != 0) return 0;
  if (!Length(&storage, &length)) return 0;
  layers.Read(&storage, length);
  if (storage.GetPosition() < 0 || storage.GetPosition() > static_cast<int32_t>(size)) std::abort();
  return 0;
}
