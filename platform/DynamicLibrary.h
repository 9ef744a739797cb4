// Companion libraries loaded at run time (LoadLibraryW, GetProcAddress, FreeLibrary), with the
// Windows names the calling code uses.
//
// The calling code names a library as on Windows ("Name.dll", alone or after a folder). Here:
// - the file name "Name.dll" (any letter case of ".dll") becomes "libName.so"; another name is taken
//   as it is;
// - a name without a folder is looked for beside the program (the folder of the running
//   executable), where the program's companion libraries lie, and never on the system's search
//   path, so that no other library of that name can stand in for it;
// - a name with a folder ("/" separated; relative names are relative to the working folder) is
//   loaded from that folder only.
// Optional libraries are often simply absent: the load then fails with ERROR_MOD_NOT_FOUND and
// the caller takes its "not installed" road. GetProcAddress finds only what the library itself
// exports, not what it merely reaches through its own dependencies, as on Windows.
//
// Loads and frees are counted per library: each successful LoadLibraryW needs one FreeLibrary.
#pragma once

#include "platform/FileError.h"
#include "platform/WinTypes.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
// An entry point as found; the caller converts it to the entry point's own type.
using FARPROC = void (*)();

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// The loaded library, or null with the reason in GetLastError: ERROR_MOD_NOT_FOUND when there is no
// such file, ERROR_BAD_EXE_FORMAT when it exists but cannot be loaded, ERROR_INVALID_PARAMETER for
// a null or empty name, ERROR_INVALID_NAME (path conversion) for a name that is no path.
HMODULE LoadLibraryW(const WCHAR* fileName);

// The exported entry point `procName` of `module`, or null with ERROR_PROC_NOT_FOUND (no such
// export of that library) or ERROR_INVALID_HANDLE (a null name, or a module that is not loaded).
FARPROC GetProcAddress(HMODULE module, const char* procName);

// Gives back one load of `module`; the library is unloaded with its last load. FALSE with
// ERROR_INVALID_HANDLE for a null module or one that is not loaded.
BOOL FreeLibrary(HMODULE module);
