// Memory copy for data that may live in a mapped file. A plain copy would end the process when a
// page of the file can no longer be read; this one turns that fault into OrvZMemException, which
// the readers of mapped files catch.
#pragma once

#include <cstdint>

// Copies `count` bytes (nothing when `count` is 0 or negative). Throws OrvZMemException when a
// page of the source or the destination could not be brought in; the destination is then partly
// written. Other faults are not caught.
void OrvZMemCopy(void* destination, const void* source, int32_t count);
