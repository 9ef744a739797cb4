// The character format of styled text: face name, size, attribute flags, text colour and the
// colour of shadow and outline effects. A style only holds values; the text drawing layer turns it
// into a font and pens when it measures and draws. Every run of styled text holds one by value,
// and routines that split or lay out a run keep a copy of its style, so copying is the style's
// main operation.
//
// The fields are public: the drawing layer and the styled-text document read them directly. A
// style has no lock of its own; its face name's lock is taken while the name is copied.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZTextStyle {
 public:
  // Empty face name (library default code page), size 0, no flags, black text and effect colour.
  OrvZTextStyle() = default;
  // Copy and assignment take the face name's bytes (read under the source name's lock; this
  // name keeps its own code page), then size, flags and all six colour components.
  OrvZTextStyle(const OrvZTextStyle& source);
  OrvZTextStyle& operator=(const OrvZTextStyle& source);
  virtual ~OrvZTextStyle();

  OrvZString m_strFaceName;  // without the vertical-font prefix
  int32_t m_lSize = 0;
  uint32_t m_ulFlags = 0;  // bold 0x01, italic 0x02, underline 0x04, outline 0x08, shadow 0x10, ...
  int16_t m_sColorR = 0;   // text colour; each component used as a byte
  int16_t m_sColorG = 0;
  int16_t m_sColorB = 0;
  int16_t m_sEffectColorR = 0;  // colour of the shadow and the outline
  int16_t m_sEffectColorG = 0;
  int16_t m_sEffectColorB = 0;

 private:
  void CopyFrom(const OrvZTextStyle& source);
};
