#include "OrvBasicLibs/OrvY/OrvYGetShellVersion.h"

uint32_t OrvYGetShellVersion() { return 0x00060000u; }
