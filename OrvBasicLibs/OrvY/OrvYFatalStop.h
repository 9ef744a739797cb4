// Ends the process on an internal error that leaves no safe way on (the file data of the engine
// calls it when it cannot obtain its develop parameters before writing). The message is kept in a
// process-wide buffer first, where a post-mortem look at the process memory finds it.
#pragma once

#include <cstddef>

inline constexpr size_t ORVY_FATAL_MESSAGE_BYTES = 512;

// The last fatal message: a longer one is cut so that a zero byte always ends it, and zero bytes
// fill the buffer after the text.
extern char g_szOrvYLastFatalMessage[ORVY_FATAL_MESSAGE_BYTES];

// Keeps `message` (when given) and ends the process at once as a fatal error.
[[noreturn]] void OrvYFatalStop(const char* message);
