// The text of a QR code with the settings it is encoded under, as the QR-code drawing object embeds
// and stores it: a fixed text area (not terminated, its length counted), version, mode,
// error-correction level, mask pattern and a fifth setting.
//
// Settings from callers and from stored objects are checked before they are kept: a version outside
// 1..40, a mode or level outside 0..3, a mask pattern outside -1..7 or a fifth setting below 1 is
// refused and the field keeps its value, so the capacity look-up of the encoder (indexed by version,
// level and mode) never leaves its table.
#pragma once

#include <cstdint>

class OrvZQRCodeData {
 public:
  static constexpr int32_t TEXT_CAPACITY = 47634;
  static constexpr int32_t ERR_OUT_OF_RANGE = -10001;

  // The defaults: version 1, numeric mode, level L, mask pattern -1, fifth setting 1, no text. The
  // text area is left as it is (no byte of it counts). Answers this record.
  OrvZQRCodeData* SetDefaults();
  OrvZQRCodeData() { SetDefaults(); }

  // Each keeps the value and answers 0, or answers ERR_OUT_OF_RANGE and keeps the old one.
  int32_t SetVersion(int32_t version);
  int32_t SetMode(int32_t mode);
  int32_t SetLevel(int32_t level);
  int32_t SetMaskPattern(int32_t pattern);
  int32_t SetFifthSetting(int32_t value);

  uint8_t m_text[TEXT_CAPACITY];
  int16_t m_version;
  int16_t m_mode;
  int16_t m_level;
  int16_t m_maskPattern;
  int16_t m_fifth;
  int32_t m_textLength;
};

static_assert(sizeof(OrvZQRCodeData) == 47648, "the record is stored with the drawing object");
