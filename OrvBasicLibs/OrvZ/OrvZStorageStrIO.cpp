#include "OrvBasicLibs/OrvZ/OrvZStorageStrIO.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <new>
#include <string>

namespace {

bool EndsLine(int32_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

}  // namespace

OrvZStorageStrIO::OrvZStorageStrIO(OrvZStorage* source, int32_t windowKiB, bool ownSource)
    : OrvZStorageCache(source, windowKiB, ownSource) {}

OrvZStorageStrIO::~OrvZStorageStrIO() = default;

bool OrvZStorageStrIO::GetString(OrvZString* out) {
  int32_t byte = GetByte();
  while (byte >= 0 && EndsLine(byte)) byte = GetByte();
  if (byte < 0) return false;
  try {
    std::string line;
    while (byte >= 0 && !EndsLine(byte)) {
      line += static_cast<char>(byte);
      byte = GetByte();
    }
    *out = line.c_str();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
