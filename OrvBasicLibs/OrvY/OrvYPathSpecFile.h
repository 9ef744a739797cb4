// A file name: the base name (the stored text of the base class) and the file kind. The full name
// is the base name followed by the kind's text; setting a full name splits it at its last "."
// ("archive.tar.gz" gives "archive.tar" and ".gz", ".profile" an empty base name, "name." the kind
// "." and "README" no kind). Letter case never changes.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecFileKind.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecString.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecDirR;

class OrvYPathSpecFile : public OrvYPathSpecString {
 public:
  OrvYPathSpecFile();
  explicit OrvYPathSpecFile(const OrvZString& fileName);
  explicit OrvYPathSpecFile(const char* fileName);
  // Converted into the file's code page first (strictly: a name that cannot be written in it gives
  // an empty name).
  explicit OrvYPathSpecFile(const CStringW& fileName);
  OrvYPathSpecFile(const OrvYPathSpecFile& other);
  OrvYPathSpecFile& operator=(const OrvYPathSpecFile& other) {
    CopyFile(other);
    return *this;
  }
  ~OrvYPathSpecFile() override;

  // Replaced operations of the base.
  // The full name, shortened to at most `maxLength` bytes with the kind kept whole while it fits:
  // 'IMG_0001' and ".JPG" give 'IM.JPG' for 6, ".JPG" for 4, ".JP" for 3, everything for -1.
  OrvZString& GetText(OrvZString& out, int32_t maxLength) const override;
  // SetFileName with the bytes.
  uint16_t SetText(const char* text) override;
  // `out` becomes GetName. 0.
  uint16_t CopyTextTo(OrvZString& out) const override;

  // The virtual operations of the class, in this order.
  // Code page, base name and kind (text and code).
  virtual void CopyFile(const OrvYPathSpecFile& other);
  // Base names equal (IsEqual of the base) and kinds equal (letter case of the kind ignored).
  virtual bool IsEqualFile(const OrvYPathSpecFile& other) const;
  // Splits a full name at its last "." into base name and kind.
  virtual uint16_t SetFileName(const OrvZString& fileName);
  // The bytes taken in the file's code page, then split.
  virtual uint16_t SetFileName(const char* fileName);
  // The base name only (converted into the file's code page when the string is in another); the
  // kind stays. 0.
  virtual uint16_t SetNameString(const OrvZString& name);
  // The base name only, from bytes in the file's code page (null: empty). 0.
  virtual uint16_t SetNameText(const char* name);
  // Base name followed by the kind's text.
  virtual OrvZString GetName() const;
  virtual OrvZString GetBaseName() const;
  virtual uint16_t SetKind(const OrvYPathSpecFileKind& kind);
  virtual OrvYPathSpecFileKind GetKind() const;
  virtual uint16_t SetFileTypeCode(int32_t code);
  virtual int32_t GetFileTypeCode() const;
  // Empties base name and kind.
  virtual uint16_t Clear();
  virtual uint16_t ClearKind();
  virtual void MakeExtensionUpper();
  virtual void MakeExtensionLower();
  // A relative directory named by the base name (without the kind).
  virtual OrvYPathSpecDirR ToRelativeDirectory() const;

  // The extension table's code of the kind.
  int32_t GetFileType() const { return m_kind.GetFileType(); }

  OrvYPathSpecFileKind m_kind;
};
