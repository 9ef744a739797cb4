// A text stream over a byte string, for the XML trees: the writer appends every piece of text it
// produces to the string (output side), and the parser reads the string byte by byte (input
// side). The stream is the string itself, so its text, code page and lock are those of the
// OrvZString base.
//
// The input side measures the text once, when it first needs the length, and keeps that length:
// text written after reading started is not seen by it. Reading therefore expects the text to be
// complete, and to be only appended to (never shortened or replaced) while it is read.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlObject.h"

#include <cstdint>

class OrvZTextStreamZString : public OrvZXmlObject::OutputTextStream,
                              public OrvZXmlObject::InputTextStream,
                              public OrvZString {
 public:
  // An empty text in the library default code page, read from its start.
  OrvZTextStreamZString() = default;

  // Appends `text`, converted into the stream's code page when it is in another (a text that
  // cannot be converted is not appended). Always 0.
  int32_t Write(const OrvZString& text) override;
  char Peek() override;
  // Moves within 0..length; moving exactly to the length (the end) is allowed.
  int16_t Move(int32_t count) override;

  int32_t m_lLength = -1;   // bytes up to the first zero byte; -1 until the input side needs it
  int32_t m_lPosition = 0;  // the read position

 private:
  // The cached length, measured under the string's lock the first time.
  int32_t Length();
};
