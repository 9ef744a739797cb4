// The untyped pointer array: an OrvZPtrArrayEx over void, for holders of pointers of mixed or
// opaque type. It owns nothing it points to.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPtrArrayEx.h"

class OrvZPtrArray : public OrvZPtrArrayEx<void> {};
