// The root of the path classes: a shared object (so that paths can be held by containers and
// passed between threads by reference) that carries the path's code page. It has no fields of its
// own; copying a path object copies its code page and flag.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecTypeDefine.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

class OrvYPathSpecBase : public OrvZObjContents, public OrvYPathSpecUnicode, public OrvYPathSpecTypeDefine {
 public:
  OrvYPathSpecBase() = default;
  OrvYPathSpecBase(const OrvYPathSpecBase& other) : OrvZObjContents(other), OrvYPathSpecUnicode(other) {}
  OrvYPathSpecBase& operator=(const OrvYPathSpecBase& other) {
    OrvZObjContents::operator=(other);
    OrvYPathSpecUnicode::operator=(other);
    return *this;
  }
  ~OrvYPathSpecBase() override;
};
