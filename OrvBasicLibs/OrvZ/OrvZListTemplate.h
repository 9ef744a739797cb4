// Typed list whose elements hold their value inside the node (one allocation per value): the
// library's general container for records of every kind. See OrvZListTemplateBase.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElementTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplateBase.h"

template <class T>
class OrvZListTemplate : public OrvZListTemplateBase<T, OrvZListElementTemplate<T>> {};
