// The factory of ICC tag elements: picks the element kind from the tag's type signature.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

#include <cstdint>

// The element for the tag bytes `data` (a block from platform::HeapAllocate) of `size` bytes, or
// null for null data, size 0, an unknown type signature, or bytes the element finds invalid; on
// null the caller still owns the block. Otherwise the block is the element's: when the kind
// refuses bytes of the wrong size (and so holds none, or default data), the factory frees them, so
// no block is left without an owner.
OrvZcmsProfile::OrvZcmsElement* OrvZcmsCreateElement(uint8_t* data, uint32_t size);
