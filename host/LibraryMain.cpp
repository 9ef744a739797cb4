// The program's shared library: every subsystem's static library linked whole. Loading it settles
// the lock settings on the loading thread, which the library's locks then favour as main thread.
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

namespace {
[[maybe_unused]] const int16_t g_lockSettings = OrvZSemaphoreX::InitGlobal();
}
