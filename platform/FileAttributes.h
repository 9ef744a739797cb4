// File attributes as the Windows calls report them, computed from the POSIX file status.
//
// - Read-only: the owner may not write (no S_IWUSR). Setting it removes every write bit; clearing
//   it gives the owner the write bit back. Files and directories alike.
// - Hidden: the name begins with "." (never "." or ".."). It cannot be set or cleared here.
// - Directory: the path, links followed, is a directory. A symbolic link also reports
//   FILE_ATTRIBUTE_REPARSE_POINT; a dangling one reports the link itself.
// - System is never reported. A plain file with none of these reports FILE_ATTRIBUTE_NORMAL.
#pragma once

#include "platform/WinTypes.h"

#include <sys/stat.h>

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// INVALID_FILE_ATTRIBUTES (with the reason in GetLastError) when the path cannot be examined.
DWORD GetFileAttributesW(const WCHAR* path);

// Applies the read-only bit of `attributes`; the other bits are accepted and have no effect.
BOOL SetFileAttributesW(const WCHAR* path, DWORD attributes);

namespace platform {

// The attributes of an entry named `name` (the last component only) whose status is `status`;
// `isLink` when the entry itself is a symbolic link.
DWORD FileAttributesFromStatus(const struct stat& status, const char* name, bool isLink);

// Status of `native` with links followed, or of the link itself when it dangles; false with
// errno set when neither can be read. `isLink` tells whether the path itself is a link.
bool StatusFollowingLinks(const char* native, struct stat& status, bool& isLink);

}  // namespace platform
