// One user's access to a shared file, as the file storage records it. The file-access lock of a
// file holds its users' elements through shared handles, so an element lives as long as either the
// storage or the lock refers to it. The library only holds and releases these references; what an
// element records belongs to the file storage that derives from it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

class OrvZFileAccessElm : public OrvZObjContents {
 public:
  OrvZFileAccessElm();
  ~OrvZFileAccessElm() override;
  OrvZFileAccessElm(const OrvZFileAccessElm&) = delete;
  OrvZFileAccessElm& operator=(const OrvZFileAccessElm&) = delete;
};
