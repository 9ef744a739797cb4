// OrvZBuffer<T> under another class name, for records whose elements have their own copy (assigned
// one by one, as OrvZBuffer does). It shares every operation with OrvZBuffer<T> and differs only by
// its destructor and its class identity.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

template <class T>
class OrvZBufferC : public OrvZBuffer<T> {};
