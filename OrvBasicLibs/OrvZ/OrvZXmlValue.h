// A name and a text: an attribute of the library's XML tree, and the base of its elements (whose
// value is the element's text). Values are kept as the document holds them after decoding; the
// writer escapes them again, so any text survives a write and a read.
//
// Numbers are not stored as such: they are read from the text when asked (GetValueNumber goes
// through the term calculator, so a value may hold a small expression such as "10+5"), and the
// typed subclasses below only format a number into the text.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZXmlValue {
 public:
  OrvZXmlValue() = default;
  OrvZXmlValue(const OrvZXmlValue& other) = default;
  explicit OrvZXmlValue(const OrvZString& name) : m_strName(name) {}
  OrvZXmlValue(const OrvZString& name, const OrvZString& value) : m_strName(name), m_strValue(value) {}
  OrvZXmlValue& operator=(const OrvZXmlValue& other) = default;
  virtual ~OrvZXmlValue() = default;

  // A new plain value with copies of both strings; the caller deletes it.
  virtual OrvZXmlValue* Clone() const;

  bool HasValue() const { return !m_strValue.IsEmpty(); }
  // The value with every double quote, "&", "'", "<" and ">" written as its entity; all other
  // bytes (line breaks and tabs too) as they are. In the library default code page.
  OrvZString GetValueEscaped() const;
  // The value from `text` with the five entities "lt", "gt", "amp", "quot" and "apos" decoded, in
  // the library default code page. Any other "&" (an unknown or numeric entity, or one without its
  // ";") is kept literally and the result is false; true when every "&" was one of the five.
  bool SetValueDecoded(const char* text);
  // The numbers joined as "%d" and ",%d"; nothing changes for a null array or a count below 1.
  void SetIntArray(const int32_t* values, int32_t count);
  // The value, leading blanks and tabs removed, evaluated by the term calculator; 0 when it does
  // not evaluate.
  double GetValueNumber() const;
  // The comma-separated integers of the value into `buffer` (emptied first): the item count, or 0
  // (buffer empty) for an empty value or one holding anything but blanks, "-", digits and ",".
  int32_t GetValueIntArray(OrvZBufferINT32S& buffer) const;

  OrvZString m_strName;
  OrvZString m_strValue;
};
