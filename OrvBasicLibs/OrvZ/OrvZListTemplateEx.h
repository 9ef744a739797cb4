// Typed list whose elements each hold a pointer to their own, separately allocated copy of the value
// (two allocations per value), for values that are large or managed as objects of their own. See
// OrvZListTemplateBase.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElementTemplateEx.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplateBase.h"

template <class T>
class OrvZListTemplateEx : public OrvZListTemplateBase<T, OrvZListElementTemplateEx<T>> {};
