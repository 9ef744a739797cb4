// How wide path texts become the byte paths of the POSIX calls, and back.
//
// Linux file names are bytes; the program's wide texts are UTF-16. A path goes to the system as
// UTF-8. A name read from a directory that is not valid UTF-8 cannot be told in UTF-16, yet the
// layer must neither drop it silently nor turn it into the name of another file, so each byte of
// an invalid sequence comes back as the lone low surrogate U+DC80 + (byte - 0x80) (a byte below
// 0x80 is always valid on its own). Such a name fails every strict conversion to a code page, so
// code above sees at once that it cannot carry it; handed back to the layer unchanged, it still
// names the same file.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <string>

namespace platform {

// The bytes of `wide` (zero-terminated): UTF-8, with the escaped bytes restored. False, with
// ERROR_INVALID_NAME set and `native` emptied, for a null text or a lone surrogate that is not an
// escaped byte.
bool WideToNativePath(const WCHAR* wide, std::string& native);

// The wide form of `length` bytes of a native name, invalid bytes escaped as described above.
std::u16string NativeToWidePath(const char* native, size_t length);

}  // namespace platform
