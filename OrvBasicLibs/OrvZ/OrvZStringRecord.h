// A number paired with a text: the payload of lists that keep a text under a key or an index. The
// text is copied and destroyed by the byte string's own rules (its lock, placement and code page
// travel with it), so the record adds no behaviour of its own.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

struct OrvZStringRecord {
  int32_t number = 0;
  OrvZString text;
};
