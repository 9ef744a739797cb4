// Starting operating-system threads and naming them. The thread classes of the library decide what
// a thread does and when it has ended (their run lock), so a thread is started detached: nobody
// joins it, and the thread's procedure is the only code that runs on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The longest name the kernel keeps for a thread, in bytes (without the terminator).
inline constexpr size_t kThreadNameBytes = 15;

using ThreadProcedure = uint32_t (*)(void* argument);

// Starts a detached thread that runs procedure(argument); its result is dropped. `stackBytes` 0
// takes the default stack size. True when the thread was started; false (nothing started) when the
// system refused, `procedure` is null or the stack size is not accepted.
bool BeginThread(ThreadProcedure procedure, void* argument, size_t stackBytes = 0);

// `name` cut to what the kernel keeps: at most kThreadNameBytes bytes, and never inside a UTF-8
// sequence, so that a cut name still reads as whole characters. A null name gives "".
std::string ThreadNameForSystem(const char* name);

// Names the calling thread for debuggers and process lists (cut as ThreadNameForSystem does). True
// when the system took the name.
bool SetCurrentThreadName(const char* name);

// The calling thread's name as the system keeps it ("" when it cannot be read).
std::string GetCurrentThreadName();

}  // namespace platform
