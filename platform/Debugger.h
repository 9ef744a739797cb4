// Breaking into the debugger. A program that asks for a break wants to stop right there and look;
// without a debugger attached the break ends the process, as the trap does on Windows.
#pragma once

// Raises the breakpoint trap (SIGTRAP) in the calling thread.
void DebugBreak();
