// Typed owner's handle of a shared object of class T (T derives from OrvZObjContents). All the
// work is done by OrvZObjContainerBase; this form only keeps a container to objects of one class.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainerBase.h"

#include <cstdint>

template <class T>
class OrvZObjContainer : public OrvZObjContainerBase {
 public:
  OrvZObjContainer() = default;
  OrvZObjContainer(const OrvZObjContainer& other) : OrvZObjContainerBase(other) {}
  OrvZObjContainer& operator=(const OrvZObjContainer& other) {
    OrvZObjContainerBase::Assign(other);
    return *this;
  }
  ~OrvZObjContainer() = default;

  // Holds `contents` (or nothing); `size` (normally sizeof the object's class) is counted in the
  // object statistics when this is the object's first reference, 0 leaves it uncounted.
  void SetContents(T* contents, uint32_t size) { OrvZObjContainerBase::SetContents(contents, size); }
  void Assign(const OrvZObjContainer& other) { OrvZObjContainerBase::Assign(other); }
};
