// Search, comparison and upper-casing of byte texts that never split a Shift-JIS double-byte
// character: a lead byte (0x81-0x9F, 0xE0-0xFC, see OrvZShiftJisByteClass) and the byte after it are
// stepped over together, so a trail byte such as 0x5C (the second byte of many kanji) is never taken
// for a backslash or a letter. The byte classes are applied whatever the text's code page is, as
// the rest of the program does.
#pragma once

#include <cstdint>

// The offset of the first `byte` that is not the second byte of a double-byte character, or -1. A
// lead byte right before the terminator ends the search.
int32_t OrvZStrFindCharSJIS(const char* text, char byte);

// The offset of the first occurrence of `pattern`, or -1. Positions inside double-byte characters
// are passed over, except when the pattern itself begins with a lead byte: then every byte position
// is tried, so that a pattern is found in UTF-8 text as well, whose continuation bytes the
// Shift-JIS classes would otherwise pair wrongly.
int32_t OrvZStrFindSJIS(const char* text, const char* pattern);

// Case-insensitive order of two texts in the system code page (or the library's marked form),
// compared in the library's own encoding of their wide text, so that different byte forms of one
// text compare equal: below 0, 0 or above 0; INT32_MAX when either text is null. A text that cannot
// be converted counts as empty.
int32_t OrvZStrCompareNoCase(const char* first, const char* second);

// Upper-cases the single-byte ASCII letters of `text` in place, leaving double-byte characters as
// they are; answers `text`.
char* OrvZStrUpperSJIS(char* text);
