// The colour-mode section of a layered-image (".psd") file, which the file reader passes over: it holds
// no data of its own. The section is skipped by a seek (or small reads where the stream cannot
// seek), never loaded, since its length is the file's claim; a section cut short by the end of the
// file is an error.
#pragma once

#include <cstdint>

class OrvZStorage;

class OrvZPSColorModeData {
 public:
  // Passes over `length` bytes (the length the reader has just read): 0 for length 0 (nothing read),
  // -1 for a negative length, else the status of OrvZStorageSkip (ERR_END_OF_DATA when cut short).
  int32_t Read(OrvZStorage* storage, int32_t length);
};
