// The kind of a file: its extension text with the leading "." (".JPG"; "." alone and the empty
// text are possible) and a stored file-type code. GetFileType looks the extension up in the fixed
// table every time, ignoring letter case, while GetCode answers whatever SetCode last stored (parts
// of the system that recognised a file's format store a detailed code there); every change of the
// text sets the stored code back to -1.
//
// A plain value (no shared-object base): file names, listings and filters hold kinds by value.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecTypeDefine.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvYPathSpecFileKind : public OrvYPathSpecUnicode, public OrvYPathSpecTypeDefine {
 public:
  // Empty text in the kind's code page, code -1.
  OrvYPathSpecFileKind();
  // The bytes as they are (null: empty), in the kind's code page; code -1.
  explicit OrvYPathSpecFileKind(const char* text);
  // Text (bytes and code page) and code of the source; the kind's own code page starts from the
  // process default with its flag clear.
  OrvYPathSpecFileKind(const OrvYPathSpecFileKind& other);
  OrvYPathSpecFileKind& operator=(const OrvYPathSpecFileKind& other) {
    Copy(other);
    return *this;
  }
  ~OrvYPathSpecFileKind() override;

  // The virtual operations after those of the base, in this order.
  // Text and code of the other; the kind's own code page stays.
  virtual void Copy(const OrvYPathSpecFileKind& other);
  // The texts equal without regard to ASCII case; codes are not compared.
  virtual bool IsEqual(const OrvYPathSpecFileKind& other) const;
  virtual bool IsNotEqual(const OrvYPathSpecFileKind& other) const;
  // `out` becomes the text, labelled with the kind's code page, cut to `maxLength` bytes when that
  // is 0 or more. Answers `out`.
  virtual OrvZString& GetText(OrvZString& out, int32_t maxLength) const;
  virtual uint16_t AssignText(const char* text);
  virtual uint16_t CopyTextTo(OrvZString& out) const;
  // The bytes (null: empty) in the kind's code page; the code becomes -1. 0.
  virtual uint16_t SetText(const char* text);
  // A copy of the text with its code page.
  virtual OrvZString GetText() const;
  virtual uint16_t Clear();
  // ASCII letters of the text; the code stays.
  virtual void MakeUpper();
  virtual void MakeLower();
  // The extension table: 0 for the empty text, -1 when no extension matches.
  virtual int32_t GetFileType() const;
  virtual uint16_t SetCode(int32_t code);
  virtual int32_t GetCode() const;

  bool operator==(const OrvYPathSpecFileKind& other) const { return IsEqual(other); }

  // The code of an extension text (with its dot), as GetFileType; the table is shared with the
  // reverse lists of OrvYPathSpecUtil::GetFileKinds.
  static int32_t LookUpFileType(const char* extension);

  OrvZString m_strText;
  int32_t m_nCode = FILETYPE_NONE;
};
