// The calling thread's last error code, as the Windows functions of the layer report it, with the
// Windows numbers that calling code compares against.
#pragma once

#include "platform/WinTypes.h"

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// Per thread; 0 on a thread that never had an error. Successful calls leave it alone, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD code);
