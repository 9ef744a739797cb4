// Locked list whose elements are T objects themselves (T derives from OrvZListElement) and which it
// does not own: registries of live objects of one class. Destroying the list deletes none of them
// unless the delete-on-destroy flag is set.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListMT.h"

template <class T>
class OrvZListPtrMT : public OrvZListMT {
 public:
  T* GetAt(int32_t index) { return static_cast<T*>(OrvZListMT::GetAt(index)); }
};
