// A relative path to a file: a relative directory (possibly empty) and a file name with its kind
// ("2020/Summer/IMG_0001.JPG"). The file search builds every file it finds as one of these below the
// searched directory.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecBase.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecR : public OrvYPathSpecBase {
 public:
  OrvYPathSpecR();
  OrvYPathSpecR(const OrvYPathSpecR& other);
  OrvYPathSpecR& operator=(const OrvYPathSpecR& other) {
    Copy(other);
    return *this;
  }
  ~OrvYPathSpecR() override;

  // The virtual operations after those of the base, in this order.
  virtual void Copy(const OrvYPathSpecR& other);
  // Directory parts equal and file parts equal (base names and kinds).
  virtual bool IsEqual(const OrvYPathSpecR& other) const;
  // The file part has a name; the directory part is not consulted.
  virtual bool IsSet() const;
  // Display text in native form: negative maximum, directory, "/" and file name; otherwise the file
  // name shortened to the maximum, preceded by "/" and the first bytes of the directory while more
  // than one byte is left for them. No separator is written for an empty directory part.
  virtual OrvZString& GetText(OrvZString& out, int32_t maxLength) const;
  virtual uint16_t SetText(const char* text);
  // Directory text followed by the full file name ("2020/Summer/IMG_0001.JPG"). 0.
  virtual uint16_t CopyTextTo(OrvZString& out) const;
  virtual uint16_t SetPathW(CStringW path);
  // Splits at the last "/": the file name after it, the directory up to and including it (empty
  // without one). A failed file name leaves the directory as it was.
  virtual uint16_t SetPath(const char* path);
  virtual OrvYPathSpecFile GetFile() const;
  virtual OrvYPathSpecDirR GetDir() const;

  OrvYPathSpecDirR m_dir;
  OrvYPathSpecFile m_file;
};
