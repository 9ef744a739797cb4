// A directory path relative to some base ("2020/Summer/"): stored with "/" separators and one
// trailing "/", or empty. Combined with an absolute directory by OrvYPathSpecDirA::operator+; the
// media import derives its folder class from it.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecString.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecFile;
class OrvYPathSpecR;

class OrvYPathSpecDirR : public OrvYPathSpecString {
 public:
  OrvYPathSpecDirR();
  OrvYPathSpecDirR(const OrvYPathSpecDirR& other);
  OrvYPathSpecDirR& operator=(const OrvYPathSpecDirR& other) {
    Copy(other);
    return *this;
  }
  ~OrvYPathSpecDirR() override;

  // SetPath with the bytes.
  uint16_t SetText(const char* text) override;

  // The virtual operations of the class, in this order.
  // Converted into the directory's code page, then SetPath.
  virtual uint16_t SetPathW(CStringW path);
  // The string's bytes taken as being in the directory's code page (its own is not consulted).
  virtual uint16_t SetPath(const OrvZString& path);
  // The directory text setter: null empties; "/" appended when missing. 0.
  virtual uint16_t SetPath(const char* path);
  // A relative path of this directory and a copy of the file name.
  virtual OrvYPathSpecR operator+(const OrvYPathSpecFile& file) const;
  // This text followed by the other's, set as a directory text ("2020/" + "Summer" gives
  // "2020/Summer/").
  virtual OrvYPathSpecDirR operator+(const OrvYPathSpecString& other) const;
};
