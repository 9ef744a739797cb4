// One piece of an element's content in the library's second XML model: a text run (kind 0) or the
// content side of an OrvZXMLElement (kind 1). The text lives in the OrvZString base. An element's
// content list owns its pieces and deletes them through this class, so a sub-element goes with its
// whole subtree.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZXMLContent : public OrvZString {
 public:
  static constexpr int32_t KIND_TEXT = 0;
  static constexpr int32_t KIND_ELEMENT = 1;

  // A text run holding a copy of the text (code page included).
  explicit OrvZXMLContent(const OrvZString& text) : OrvZString(text) {}
  // A text run holding a copy of the other's text, whatever the other's kind.
  OrvZXMLContent(const OrvZXMLContent& other) : OrvZString(other) {}
  OrvZXMLContent& operator=(const OrvZXMLContent&) = delete;
  virtual ~OrvZXMLContent() = default;

  // A new text run with a copy of the text, kind 0; an element answers with a copy of itself.
  virtual OrvZXMLContent* Clone() const { return new OrvZXMLContent(*this); }

  int32_t GetKind() const { return m_lKind; }

  int32_t m_lKind = KIND_TEXT;
};
