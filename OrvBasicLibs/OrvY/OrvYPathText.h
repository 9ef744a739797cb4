// Functions on path texts and other wide texts held in wide strings: root, parent directory, file
// name and extension of a path text, a trailing separator, blanks, case changes of the first 256
// character codes, extension lists and the "0X" hexadecimal form of numbers. Apart from
// OrvYIsDirectory they look at the text alone.
//
// Path texts are native here: "/" separates, "/" alone is the root, "\" is a file-name character;
// no path has a drive letter or a network share name, so a path's root text is always empty.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <cstdint>

// The root of the path: empty (no drive or share exists here), "/" with `trailingSeparator`.
CStringW OrvYGetPathRootText(const CStringW& path, bool trailingSeparator);
// The directory part: the components before the last element, "." and ".." resolved; without
// `keepSeparator` the trailing "/" goes (the root keeps it).
CStringW OrvYGetParentDirText(const CStringW& path, bool keepSeparator);
// The last component (a trailing "/" ignored); with `withoutExtension` cut before its last "."
// unless that dot is its last character.
CStringW OrvYGetFileNameText(const CStringW& path, bool withoutExtension);
// The text after the last "." of the file name (with the dot when asked); empty when the name has
// no dot or ends with one.
CStringW OrvYGetExtensionText(const CStringW& path, bool withDot);
// The text without a trailing "/" (the root stays "/").
CStringW OrvYRemoveBackslash(const CStringW& path);
// The path names an existing directory.
bool OrvYIsDirectory(const CStringW& path);
// Without leading and trailing blanks (0x20 only); a text of blanks only gives one blank.
CStringW OrvYTrimSpaces(const CStringW& text);
// Codes below 256 lowered / raised as the C library's character functions do in the "C" locale;
// codes from 256 on unchanged.
CStringW OrvYToLowerCopy(const CStringW& text);
CStringW OrvYToUpperCopy(const CStringW& text);
void OrvYToLowerInPlace(WCHAR* text);
// True when the name's extension (from its last ".", dot included) equals one of the extensions
// listed after it (each with its dot, the list ended by null) without regard to ASCII case.
bool OrvYHasExtensionIn(const char* name, ...);
// The value of a "0X" hexadecimal text (prefix and digits in either case); 0 for anything else.
uint64_t OrvYParseHexText(const CStringW& text);
// "0X" and the upper-case digits of the value ("0X0" for 0).
CStringW OrvYFormatHexText(uint64_t value);
