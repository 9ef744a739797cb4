// Free functions that identify files: the cache key of a file's identity, its status query, and the
// full path of a name.
//
// The identity key lets results computed from a file's contents (kept in the keyed caches of the
// library) be found again only for the same path while the file's size and modification time stay
// as they were. Letter case of the path is folded for ASCII only, so that one file named with
// differing case on a case-blind file system keys alike, while bytes of other characters (which
// may be parts of double-byte characters) stay as they are.
//
// Path texts are byte strings in the library's convention: a text whose first byte is 1 is the
// marked form of the library's own wide encoding and is decoded to UTF-8 for the file system; any
// other text is handed to the file system as its bytes stand.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvZCacheManKey;

// Feeds the upper-cased path, then the file's modification time and size (when the file can be
// queried), into *key. 0; 0xFFFF (-1) for an empty path, with the key untouched.
int16_t OrvZFileIdentityKey(const OrvZString& path, OrvZCacheManKey* key);

// Sets *out to the absolute form of `path` (a marked text, or UTF-8 whatever the string's code page
// says), in UTF-8 with code page 65001, and answers its length in UTF-16 units; 0 on any failure.
int32_t OrvZGetFullPathName(const OrvZString& path, OrvZString* out);

// The size of an open file of the platform layer into *size and the thread's last error after the
// query into *lastError (each may be null). 0; 0xFFFF (-1) when the query failed or left a last
// error other than 0.
int16_t OrvZGetFileSizeEx(HANDLE file, int64_t* size, DWORD* lastError);

// The file-system form of a path text (see above) into *out: a marked text through its wide form,
// as the platform layer names wide paths. False for a null text or a marked text that cannot be
// decoded.
bool OrvZNativePathFromText(const char* text, OrvZString* out);

// The run time's status query of a path text (the wide query for a marked text): size in bytes and
// modification time in seconds since 1970-01-01 UTC (each output may be null). False when the file
// cannot be queried.
bool OrvZQueryFileStatus(const char* text, int64_t* size, int64_t* modified);
