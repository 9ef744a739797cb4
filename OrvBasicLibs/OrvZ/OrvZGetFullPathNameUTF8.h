// Full path of a file name, in UTF-8: how the library finds where a file named relative to the
// current directory really is (the debug file, for one), and how it can store and show that place.
//
// The path is worked out from the text alone: the current directory in front of a relative name,
// "." and ".." resolved, repeated separators folded; no symbolic link is followed and the file need
// not exist. A separator at the end of the name stays at the end of the path. There is no length
// limit of its own.
//
// A name is either UTF-8 or the marked form of the library's own encoding. A name or current
// directory that is not valid UTF-8 is refused rather than repaired, since a repaired path would
// name another file.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

// Sets *out to the full path of `name` (code page 65001) and answers its length in bytes, never 0;
// answers 0 and leaves *out as it was when the name is empty or cannot be converted, the current
// directory cannot be read, or memory is short.
int32_t OrvZGetFullPathNameUTF8(const OrvZString& name, OrvZString* out);
