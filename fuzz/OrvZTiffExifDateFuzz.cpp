// Fuzz target: date and time texts from outside (Exif, XMP and IPTC values) through the date
// parsers. The first byte splits the rest into an IPTC date and time value; the whole rest is also
// parsed as one text, and both parsers must stay within their input whatever its length.
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const size_t rest = size - 1;
  const size_t split = rest > 0 ? data[0] % (rest + 1) : 0;
  OrvZTiffExif::ParseIptcDateTime(data + 1, static_cast<int32_t>(split), data + 1 + split,
                                  static_cast<int32_t>(rest - split));
  const std::string text(reinterpret_cast<const char*>(data + 1), rest);
  OrvZTiffExif::ParseAnyDateTime(OrvZString(text.c_str()));
  OrvZTiffExif::ParseDateTime(text.c_str());
  return 0;
}
