// Creating and removing single directories by wide path.
#pragma once

#include "platform/WinTypes.h"

// Creates one directory (its parent must exist); ERROR_ALREADY_EXISTS when the name is taken by a
// directory or a file. The security attributes are ignored: the directory gets the usual mode less
// the process's umask.
BOOL CreateDirectoryW(const WCHAR* pathName, void* securityAttributes);

// Removes an empty directory (ERROR_DIR_NOT_EMPTY otherwise). A symbolic link is not followed:
// removing one through this call fails (ERROR_DIRECTORY).
BOOL RemoveDirectoryW(const WCHAR* pathName);
