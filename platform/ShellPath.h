// The path-text functions of the shell's light-weight utility library that the program calls, for
// the native path form of this system: "/" separates components and "/" alone is the root. "\" is
// an ordinary file-name character, drive letters and network share names do not exist, so the
// Windows rules for them have nothing to act on. Apart from PathIsDirectoryW they look at the text
// alone.
#pragma once

#include "platform/WinTypes.h"

// TRUE for the root "/" (a text made only of "/").
BOOL PathIsRootW(const WCHAR* path);
// TRUE when the path names an existing directory (links followed).
BOOL PathIsDirectoryW(const WCHAR* path);
// Removes the last component and the separator before it, in place: "/a/b" gives "/a", "/a" gives
// "/", "a" gives "" and "/a/b/" gives "/a/b". TRUE when something was removed ("/" stays: FALSE).
BOOL PathRemoveFileSpecW(WCHAR* path);
// Removes one trailing "/" in place unless the text is the root; answers the end of the text.
WCHAR* PathRemoveBackslashW(WCHAR* path);
// The part after the last "/" that is not the text's last character ("/a/b/" gives "b/"); the
// text itself without a separator. Null for null.
const WCHAR* PathFindFileNameW(const WCHAR* path);
const char* PathFindFileNameA(const char* path);
// The drive number of a path: always -1, since no path of this system has a drive letter.
int PathGetDriveNumberW(const WCHAR* path);
