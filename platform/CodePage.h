// Conversions between byte text in a code page and UTF-16 wide text, with the Windows signatures
// (WCHAR is char16_t, int and DWORD are 32-bit), and the process setting of the system ANSI code
// page (CP_ACP).
//
// CP_ACP is UTF-8 unless the program sets another page, so that byte text written on a Japanese
// or Western Windows machine (932, 1252) can still be read. UTF-8 is converted here; UTF-7 and
// the numbered code pages go through iconv ("CP<number>"), and a page iconv does not know fails
// as an unknown page does on Windows.
//
// What follows Windows, because callers test it:
// - flags 0 replace invalid byte input by U+FFFD and go on; MB_ERR_INVALID_CHARS fails with
//   ERROR_NO_UNICODE_TRANSLATION instead. UTF-8 replaces each maximal invalid subsequence by one
//   U+FFFD; the other pages one byte that cannot start a character.
// - A wide character the target page lacks becomes the default character ("?" unless the caller
//   gives one, at most two bytes) and sets *usedDefaultChar. There is no best-fit mapping: every
//   such character counts as replaced, as with WC_NO_BEST_FIT_CHARS.
// - A lone surrogate becomes U+FFFD in UTF-8, or fails with WC_ERR_INVALID_CHARS.
// - For CP_UTF8 and CP_UTF7 the default-character arguments must be null and the flags limited
//   to the strict flag (ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS). UTF-8 reached through
//   CP_ACP is an ANSI page for the caller, so it takes the ANSI flags and default-character
//   arguments; a lone surrogate then counts as a replaced character.
// - A count of -1 converts up to and including the terminator; an output count of 0 asks for the
//   size; an output that does not fit fails with ERROR_INSUFFICIENT_BUFFER and writes nothing.
// - Flags the layer cannot honour (composition, glyph characters, separator handling) fail with
//   ERROR_INVALID_FLAGS; CP_OEMCP, CP_MACCP, CP_THREAD_ACP and CP_SYMBOL with
//   ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF7 = 65000;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// Answers the number of wide units written (or needed, with wideCount 0), 0 on failure with the
// reason in GetLastError.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int multiByteCount, WCHAR* wide,
                        int wideCount);

// Answers the number of bytes written (or needed, with multiByteCount 0), 0 on failure with the
// reason in GetLastError.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideCount, char* multiByte,
                        int multiByteCount, const char* defaultChar, BOOL* usedDefaultChar);

// The system ANSI code page of the process.
UINT GetACP();

namespace platform {

// Sets the page CP_ACP stands for (65001 at start). Refuses, answering false and changing
// nothing, a page that cannot be an ANSI page (the CP_ constants, UTF-7, UTF-16) or that the
// layer cannot convert.
bool SetAnsiCodePage(UINT codePage);

}  // namespace platform
