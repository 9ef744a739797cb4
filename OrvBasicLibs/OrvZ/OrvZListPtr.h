// A list whose elements are T objects themselves (T derives from OrvZListElement) and which it does
// not own: nothing is deleted at destruction unless the delete-on-destroy flag is set.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"

template <class T>
class OrvZListPtr : public OrvZList {
 public:
  T* GetAt(int32_t index) { return static_cast<T*>(OrvZList::GetAt(index)); }
};
