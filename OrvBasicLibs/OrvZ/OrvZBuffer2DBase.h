// Common root of the two-dimensional buffers: makes every OrvZBuffer2D a shared object, so that a
// computed table can be held by several owners and filed in a cache manager under its key. It adds
// nothing to OrvZObjContents.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

class OrvZBuffer2DBase : public OrvZObjContents {};
