// The code page a path object keeps for its texts. Every path object has one: its texts are byte
// strings in that code page (65001 in the application, which sets the process default at start;
// 65530 is the library's own wide encoding).
//
// A new object takes the process default with its flag clear; the first operation that needs the
// code page while the flag is clear takes the default again and sets the flag. So a path object
// made before the application set the default (at load time, -1) still follows it, while the
// string-holding classes fix it in their constructors by asking for it once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"

#include <cstdint>

class OrvYPathSpecUnicode : public OrvZStringTypeDefine {
 public:
  // The code page of path objects whose own is not set: -1 at load; the application object's
  // constructor sets 65001. Written at start-up only.
  static int32_t s_nDefaultCodePage;

  OrvYPathSpecUnicode();
  OrvYPathSpecUnicode(const OrvYPathSpecUnicode& other) = default;
  OrvYPathSpecUnicode& operator=(const OrvYPathSpecUnicode& other) = default;

  // The virtual operations, in this order.
  virtual ~OrvYPathSpecUnicode();
  // Copies code page and flag.
  virtual void CopyValues(const OrvYPathSpecUnicode& other);

  // The effective code page (fixed from the default while not set).
  int32_t GetCodePage() const;
  bool IsCodePageSet() const { return m_bCodePageSet; }

  // Kept mutable: reading the code page of a const object may fix it.
  mutable int32_t m_nCodePage;
  mutable bool m_bCodePageSet;
};
