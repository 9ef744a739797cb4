#include "platform/Debugger.h"

#include <csignal>

void DebugBreak() { std::raise(SIGTRAP); }
