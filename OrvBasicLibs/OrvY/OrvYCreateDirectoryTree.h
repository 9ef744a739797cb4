// Creating a directory with all its missing parents. A level that another thread or process
// creates at the same moment counts as created, so two callers making the same tree both succeed.
#pragma once

#include "platform/WinTypes.h"

// True when the directory exists at the end: the root, or an existing directory, at once; otherwise
// the parent is made first, one level of recursion per missing component. False for an empty or
// null text, a path that names a file, or a level that cannot be created (levels made before stay).
bool OrvYCreateDirectoryTree(const WCHAR* path);
