// One entry of the message-key string table: a key and the text it stands for. The key keeps the
// bytes written in the table file (the table compares keys byte by byte), the value holds the text
// after its escapes and placeholder words were resolved, ready to be used as a printf-style format.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

class OrvZConstStringEntry {
 public:
  OrvZString key;
  OrvZString value;
};
