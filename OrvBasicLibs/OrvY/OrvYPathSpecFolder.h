// The name of one folder held as a file name, so that folder names can be listed, compared and
// shown like file names. The whole name, dots included, is the name text ("Photos.2020"); the kind
// stays empty.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvYPathSpecFolder : public OrvYPathSpecFile {
 public:
  OrvYPathSpecFolder();
  OrvYPathSpecFolder(const OrvYPathSpecFolder& other);
  OrvYPathSpecFolder& operator=(const OrvYPathSpecFolder& other) {
    CopyFile(other);
    return *this;
  }
  ~OrvYPathSpecFolder() override;

  // The virtual operations of the class, in this order. The name text becomes the whole text (an
  // empty string or null empties it); the kind is not touched. 0.
  virtual uint16_t SetFolderName(const OrvZString& name);
  virtual uint16_t SetFolderName(const char* name);
};
