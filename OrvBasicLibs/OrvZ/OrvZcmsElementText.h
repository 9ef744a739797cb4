// A textType tag: a zero-terminated text from byte 8, padded with zeros.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementText : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // No data given: a zeroed 12-byte tag; data above 11 bytes is taken; any other: no data.
  explicit OrvZcmsElementText(uint8_t* data = nullptr, uint32_t size = 0);

  // The text itself behind the header line.
  bool Dump(OrvZString* text) override;
  // Data present, above 8 bytes, and a zero byte somewhere from byte 8 on.
  bool IsValid() override;

  // The text at byte 8; null without data. Only valid tags are sure to hold its terminator.
  const char* GetText();
  // A new block of 8 + 4 * floor((L + 4) / 4) bytes: "text", 4 zero bytes, the text, zeros.
  void SetText(const char* text);
};
