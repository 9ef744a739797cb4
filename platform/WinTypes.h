// Windows base types as the calling code expects them, on an LP64 Linux system.
// Windows is LLP64: LONG, ULONG, DWORD, BOOL, INT and UINT are 32-bit whatever `long` is here.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using INT = int32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using WCHAR = char16_t;
using HANDLE = void*;
using UINT_PTR = uintptr_t;
using HRESULT = int32_t;

// Window handles are typed pointers, as with the STRICT Windows headers.
struct HWND__;
using HWND = HWND__*;

struct LARGE_INTEGER {
  LONGLONG QuadPart;
};

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102u;

// Structured-exception code of a page of a mapped file that could not be brought in.
inline constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006u;
