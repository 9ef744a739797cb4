// The version of the shell the library talks to, as major << 16 | minor. On Windows it is the
// highest version the three shell libraries report; here the shell is the library's own
// path-backed stand-in, which offers everything the version test guards (find data and
// description identifiers from item ID lists, from 4.70 on), so it reports 6.0.
#pragma once

#include <cstdint>

uint32_t OrvYGetShellVersion();
