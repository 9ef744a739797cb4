// Fuzz target: reading a stored 3D colour map (optional map header, structured file, grid record in
// one of three encodings) from bytes from outside, as the map manager does: a map constructed with
// 52 grid points, input range 4095 and linear axes reads the bytes. A map that reads successfully
// is then applied on every path, so that a grid or table left inconsistent by hostile sizes shows
// up under the sanitizers.
//
// Besides the sanitizers, the target checks the reader's promises: a successful read leaves a
// usable grid, and every path then maps without failing.
#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  OrvZStorageMemBrowse source(data, static_cast<int32_t>(size));
  OrvZColor3DMapping map(4095, 52, 1.0, 256, OrvZMatrix3());
  if (map.Read(&source) != 0) return 0;
  if (map.GetLut() == nullptr || map.GetLut()->GetPoints() == 0) std::abort();
  if (source.GetPosition() < 0 || source.GetPosition() > static_cast<int32_t>(size)) std::abort();

  _ORVZPIXEL48 line[4] = {{0, 0, 0}, {4095, 4095, 4095}, {65535, 1, 2048}, {20000, 300, 17}};
  if (map.Apply(line, line, 4, true) != 0) std::abort();
  OrvZColor3DMappingHighQuality = true;
  if (map.Apply(line, line, 4, false) != 0) std::abort();
  if (map.SetSmoothing(0.8) == 0) {
    map.OuterLayer = (size & 1) != 0;
    if (map.Apply(line, line, 4, false) != 0) std::abort();
  }
  OrvZColor3DMappingHighQuality = false;
  return 0;
}
