// A path object that holds one path text: the base of file names, absolute and relative
// directories. The text is kept in the stored form ("/" separators, see OrvYPathSpecUtil.h) with
// a code page of its own beside the object's; GetText hands out the native form.
//
// No lock of its own: the embedded string locks itself for each access, so one read or write of
// the text is consistent, while an object changed by one thread as another reads it may be seen
// half changed.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecBase.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecString : public OrvYPathSpecBase {
 public:
  // Empty text labelled with the object's code page (which this fixes).
  OrvYPathSpecString();
  // Code page and flag of the source; the text's bytes and, when set, its code page.
  OrvYPathSpecString(const OrvYPathSpecString& other);
  OrvYPathSpecString& operator=(const OrvYPathSpecString& other) {
    Copy(other);
    return *this;
  }
  ~OrvYPathSpecString() override;

  // The virtual operations after those of the base, in this order.
  // Code page and flag, then the text (bytes and its code page).
  virtual void Copy(const OrvYPathSpecString& other);
  // The stored texts compared: OrvYPathSpecUtil::IsSamePathText when s_bByteCompare is set, else
  // case-insensitively. Code pages are not compared.
  virtual bool IsEqual(const OrvYPathSpecString& other) const;
  // The negation of this object's IsEqual.
  virtual bool IsNotEqual(const OrvYPathSpecString& other) const;
  // The stored text is not empty.
  virtual bool IsSet() const;
  // `out` becomes the native form of the text, labelled with the object's code page and cut to its
  // first `maxLength` bytes when that is 0 or more. Answers `out`.
  virtual OrvZString& GetText(OrvZString& out, int32_t maxLength) const;
  // Stores the bytes (null: empty) as they are; the text keeps its code page. 0.
  virtual uint16_t SetText(const char* text);
  // `out` becomes a copy of the stored text. 0.
  virtual uint16_t CopyTextTo(OrvZString& out) const;

  // A copy of the stored text.
  OrvZString GetStoredText() const { return OrvZString(m_strText); }
  // GetText with `maxLength`, as wide text from the object's code page (empty when it does not
  // convert).
  CStringW GetTextW(int32_t maxLength) const;

  OrvZString m_strText;
};
