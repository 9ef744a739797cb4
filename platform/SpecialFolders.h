// The places of the user's special folders and of the temporary folder:
//   local application data  $XDG_DATA_HOME, else $HOME/.local/share
//   documents               $HOME/Documents when it exists, else $HOME
//   temporary files         $TMPDIR, else /tmp
// The environment is read at every call, so a test that sets it sees the change at once.
#pragma once

#include "platform/WinTypes.h"

#include <string>

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;

// The temporary folder with a trailing "/"; answers its length without the terminator, or, when the
// buffer is too small, the size needed with the terminator (nothing written). 0 on failure.
DWORD GetTempPathW(DWORD bufferLength, WCHAR* buffer);

namespace platform {

// The native path of a special folder (CSIDL_PERSONAL or CSIDL_LOCAL_APPDATA), without a trailing
// "/"; false for any other number or when $HOME is not set.
bool GetSpecialFolderPath(int csidl, std::string& path);

}  // namespace platform
