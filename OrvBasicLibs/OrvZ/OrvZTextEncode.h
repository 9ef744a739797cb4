// How a multi-byte encoding splits bytes into characters: a table of byte classes and the longest
// character in bytes. Styled text counts, cuts and splits its characters by the encoder it points
// to, so text in a double-byte encoding is never cut between the two bytes of one character.
//
// This base class describes a single-byte encoding (every byte is a character);
// OrvZTextEncode_SJIS describes Shift-JIS. One shared instance of each lives for the whole run of
// the program (Get); styled text points to one of them and never owns it. The encoders hold no
// state and may be used from any thread.
#pragma once

#include <cstdint>

class OrvZTextEncode {
 public:
  // Bits of the byte-class table.
  static constexpr unsigned char LEAD_BYTE = 0x01;   // starts a two-byte character
  static constexpr unsigned char TRAIL_BYTE = 0x02;  // may follow a lead byte

  OrvZTextEncode() = default;
  OrvZTextEncode(const OrvZTextEncode&) = delete;
  OrvZTextEncode& operator=(const OrvZTextEncode&) = delete;

  // The virtual operations, in this order.
  //
  // 256 bytes, one per byte value, of LEAD_BYTE and TRAIL_BYTE bits; all zero here.
  virtual const unsigned char* GetByteClassTable() const;
  virtual ~OrvZTextEncode();
  // The longest character in bytes; 1 here.
  virtual int32_t GetMaxCharBytes() const;

  // The shared encoders: Shift-JIS for kinds 0 and 2, the single-byte encoder for kind 1, null
  // for any other kind.
  static OrvZTextEncode* Get(int32_t kind);
};
