// The full path of a file name, for OrvYFile::Open: the current directory in front of a relative
// name, "." and ".." resolved.
#pragma once

#include "platform/WinTypes.h"

// Fills `buffer` (MAX_PATH characters) with the full path of `name`. False when the path cannot be
// made or does not fit (the buffer then holds the name itself, cut to MAX_PATH - 1 characters) or
// when its file system cannot be examined; the buffer always ends with a terminator. File names
// are kept on disk as given on this system, so the name is never respelt.
bool OrvYFullPath(WCHAR* buffer, const WCHAR* name);
