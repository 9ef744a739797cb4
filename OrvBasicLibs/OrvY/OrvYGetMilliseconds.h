// A millisecond clock for pacing idle-time work: the performance counter in milliseconds, or the
// tick count when the counter cannot be read. Both go through the replaceable platform clock, so
// tests drive it without waiting.
#pragma once

#include <cstdint>

int32_t OrvYGetMilliseconds();
