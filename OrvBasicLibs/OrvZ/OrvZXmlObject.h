// The XML trees of the library. This header starts with the two text streams of the trees: the
// parser reads its input through an InputTextStream one byte at a time, and the writer hands every
// piece of text it produces, in order, to an OutputTextStream. As small interfaces of their own
// they let the trees read from and write to a string, a file or a storage alike.
//
// Neither stream is owned through these interfaces, so their destructors are protected and not
// virtual: an object is deleted as the class that made it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZXmlObject {
 public:
  class OutputTextStream {
   public:
    // Takes the next piece of text; 0 when it was taken.
    virtual int32_t Write(const OrvZString& text) = 0;

   protected:
    ~OutputTextStream() = default;
  };

  class InputTextStream {
   public:
    // The byte at the read position, which does not move; 0 at the end of the text.
    virtual char PeekChar() = 0;
    // Moves the read position by `count` (negative: back): 0, or -1 (0xFFFF) when the move would
    // leave the text, the position then staying where it was.
    virtual int16_t Advance(int32_t count) = 0;

   protected:
    ~InputTextStream() = default;
  };
};
