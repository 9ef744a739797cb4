// Copying one file by wide path. As on Windows the copy keeps the source's last-write time (its
// last-access time too) and permission bits; its creation time is the time of the copy. An existing
// target is overwritten in place unless the caller refuses that; a file is never copied onto
// itself (ERROR_SHARING_VIOLATION, as Windows reports it), since truncating the target would
// destroy the source. Directories cannot be copied (ERROR_ACCESS_DENIED).
#pragma once

#include "platform/WinTypes.h"

#include <string>

// failIfExists: ERROR_FILE_EXISTS when the target exists.
BOOL CopyFileW(const WCHAR* existingFileName, const WCHAR* newFileName, BOOL failIfExists);

namespace platform {

// The copy behind CopyFileW on native paths; false with the last error set.
bool CopyFileContents(const std::string& from, const std::string& to, bool failIfExists, bool keepTimes);

}  // namespace platform
