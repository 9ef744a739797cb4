// The text-line reader of the library: a windowed cache (1 or 10 KiB windows in the profile and
// parameter readers) whose GetString hands out one line at a time from a file or memory stream.
//
// A line ends at a byte 0, LF or CR; empty lines (and so the LF of a CR LF pair) are skipped, so
// GetString never answers an empty line. The line's bytes are taken as they are, into the string's
// own code page.
//
// Class code KIND_CACHE.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorageCache.h"

#include <cstdint>

class OrvZString;

class OrvZStorageStrIO : public OrvZStorageCache {
 public:
  OrvZStorageStrIO(OrvZStorage* source, int32_t windowKiB, bool ownSource);
  ~OrvZStorageStrIO() override;

  // The next non-empty line into *out: true when it holds at least one byte; false at the end of the
  // data (or when memory for the line is short), with *out unchanged.
  bool GetString(OrvZString* out);
};
