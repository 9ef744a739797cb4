// The image-file module's process-wide start-up flag. The library start-up sets it; the image-file
// code reads it to know that the library was started before it opens files. A free function
// rather than part of the image-file classes, so that the start-up can set it without depending on
// them.
#pragma once

#include <cstdint>

// Sets the flag (once; later calls change nothing). Always 0.
int16_t OrvZImageFileInitFlag();
// True once the flag is set.
bool OrvZImageFileIsInitialized();
