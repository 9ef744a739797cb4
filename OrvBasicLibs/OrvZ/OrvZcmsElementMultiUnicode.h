// A multiLocalizedUnicodeType tag (version 4 profiles): a record count at byte 8 and records of
// 12 bytes from byte 16 (language, country, length in bytes, offset from the tag start), each
// naming a UTF-16 big-endian text inside the tag.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

#include <optional>
#include <string>

class OrvZcmsProfile::OrvZcmsElementMultiUnicode : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // No data given: a zeroed 16-byte tag; data above 15 bytes is taken; any other: no data.
  explicit OrvZcmsElementMultiUnicode(uint8_t* data = nullptr, uint32_t size = 0);

  // "total %d Language\r\n", then per record "%d: %c%c / %c%c (%d bytes)\r\n" and its text.
  bool Dump(OrvZString* text) override;
  // The record table and every record's text lie inside the tag, behind the table.
  bool IsValid() override;

  uint32_t GetRecordCount();
  // The record's text (length / 2 code units, a trailing odd byte ignored); none for an index out
  // of range, an empty record, or one that does not lie inside the tag.
  std::optional<std::u16string> GetRecordText(uint32_t index);
  // The first record whose language code equals `language` (its byte length into *length when
  // given); none when no record matches.
  std::optional<std::u16string> GetTextByLanguage(uint16_t language, uint32_t* length);
};
