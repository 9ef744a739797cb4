// The rename that may replace its target, for writers that must never leave a half-written file:
// they write a temporary file beside the target and move it over the target in one step, so a
// reader sees either the old content or the new one.
//
// What follows Windows: MOVEFILE_REPLACE_EXISTING replaces an existing file (not a directory);
// without it the target must not exist (as MoveFileW). MOVEFILE_WRITE_THROUGH returns only when the
// move is on the disk: the moved file's data is flushed before the rename and the folder that
// receives it after. Flags this layer cannot honour (copying across file systems, moves delayed
// until the next start) fail with ERROR_INVALID_PARAMETER instead of pretending.
#pragma once

#include "platform/WinTypes.h"

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001u;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008u;

// TRUE, or FALSE with the reason in GetLastError.
BOOL MoveFileExW(const WCHAR* existingName, const WCHAR* newName, DWORD flags);
