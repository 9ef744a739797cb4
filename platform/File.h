// Files and read-only file mappings with the Windows signatures the code calls, over
// open/pread/pwrite/mmap.
//
// What follows Windows, because callers rely on it:
// - Paths are wide (WCHAR, UTF-16) and reach the file system as NativePath.h makes them (UTF-8,
//   escaped bytes restored); a path that cannot be made (a stray lone surrogate) fails with
//   ERROR_INVALID_NAME and an empty one with ERROR_PATH_NOT_FOUND, since a repaired name would
//   name another file.
// - A handle keeps its own file position; ReadFile and WriteFile move it by what they moved. A read
//   at or beyond the end succeeds with 0 bytes. A seek to a negative position fails with
//   ERROR_NEGATIVE_SEEK and keeps the position; a seek beyond the end is allowed (a later write
//   fills the gap with zeros).
// - A directory cannot be opened as a file (ERROR_ACCESS_DENIED); GetFileAttributesExW answers it
//   with FILE_ATTRIBUTE_DIRECTORY.
// - CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed and set ERROR_ALREADY_EXISTS.
// - MoveFileW never replaces an existing target (renameat2 with RENAME_NOREPLACE; a plain rename
//   would overwrite silently); ERROR_ALREADY_EXISTS when the target exists.
// - A mapping of an empty file cannot be made (ERROR_FILE_INVALID). Views stay valid after the
//   mapping and file handles are closed, until UnmapViewOfFile. A view's page whose file was cut
//   short faults on access: read such views through platform::GuardedMemCopy.
// - Failures answer INVALID_HANDLE_VALUE, null or FALSE with the reason in GetLastError.
//
// What the layer cannot honour fails instead of pretending: overlapped (asynchronous) transfers,
// templates and security attributes other than null, named mappings, protections other than
// PAGE_READONLY and view access other than FILE_MAP_READ answer ERROR_INVALID_PARAMETER or
// ERROR_NOT_SUPPORTED, and a file system that cannot rename without replacing answers
// ERROR_NOT_SUPPORTED. Share modes are accepted and not enforced (advisory only on Linux).
//
// Handles live in one table of the layer: a handle that is not open (or was closed) answers
// ERROR_INVALID_HANDLE instead of touching memory. CloseHandle closes the file and mapping handles
// of this layer. Every function may be called from any thread; transfers on one handle are
// serialised, as its position is shared.
#pragma once

#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "platform/LastError.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

// Codes of these functions beyond the common file codes of FileError.h.
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_INVALID_ADDRESS = 487;
inline constexpr DWORD ERROR_FILE_INVALID = 1006;
inline constexpr DWORD ERROR_MAPPED_ALIGNMENT = 1132;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001u;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002u;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004u;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Access hints; accepted and passed to the kernel as advice.
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

inline constexpr DWORD PAGE_READONLY = 0x02u;
inline constexpr DWORD FILE_MAP_READ = 0x0004u;

// 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;  // the status-change time: Linux keeps no creation time here
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};

// Opens or creates a regular file. `desiredAccess`: GENERIC_READ and/or GENERIC_WRITE (at least one).
// `creationDisposition`: CREATE_NEW (ERROR_FILE_EXISTS when it exists), CREATE_ALWAYS (truncates),
// OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING (needs GENERIC_WRITE). New files get the mode 0666
// less the process umask.
HANDLE CreateFileW(const WCHAR* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to `toRead` bytes at the handle's position; *read (when given) receives the count, which
// is below `toRead` only at the end of the file. ERROR_ACCESS_DENIED without GENERIC_READ.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
// Writes `toWrite` bytes at the handle's position; *written receives the count (short only when the
// disk is full, ERROR_DISK_FULL). ERROR_ACCESS_DENIED without GENERIC_WRITE.
BOOL WriteFile(HANDLE file, const void* data, DWORD toWrite, DWORD* written, void* overlapped);
// Moves the handle's position by `distance` from FILE_BEGIN, FILE_CURRENT or FILE_END.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
// The low 32 bits of the size, the high ones in *high (when given); INVALID_FILE_SIZE with the
// reason in GetLastError on failure (a size whose low half is 0xFFFFFFFF leaves the last error 0).
DWORD GetFileSize(HANDLE file, DWORD* high);
// Closes a file or mapping handle of this layer.
BOOL CloseHandle(HANDLE object);

// Deletes a file (not a directory: ERROR_ACCESS_DENIED). An open file may be deleted; its handles
// stay usable.
BOOL DeleteFileW(const WCHAR* fileName);
// Renames a file or directory; never replaces an existing target.
BOOL MoveFileW(const WCHAR* existingName, const WCHAR* newName);
// Attributes (as GetFileAttributesW reports them), times and size of a file or directory (symbolic
// links are followed).
BOOL GetFileAttributesExW(const WCHAR* fileName, GET_FILEEX_INFO_LEVELS level, void* information);

// A read-only mapping of an open file: `protect` PAGE_READONLY, size 0 (0, 0) for the whole file or
// up to its size; null with the reason on failure.
HANDLE CreateFileMappingW(HANDLE file, void* securityAttributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, const WCHAR* name);
// A read-only view of `bytes` bytes (0: to the end of the mapping) from an offset that is a multiple
// of 65536 (ERROR_MAPPED_ALIGNMENT otherwise); null with the reason on failure.
void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
// Releases a view by its start address.
BOOL UnmapViewOfFile(const void* view);
