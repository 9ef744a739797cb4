// Setting up and taking down the two process-wide thread pools that the library's thread-service
// slots hold (OrvZThreadService::DefaultService and ShellService).
//
// The default pool serves the engine's line blocks, file reads and idle maintenance; the
// image-buffer host installs it at its start and takes it down at its end. The shell pool serves
// jobs that call the desktop shell; the application's start-up installs it, the engine interface
// takes it down at shutdown (after the image-buffer host ended) and when its start-up fails.
#pragma once

#include <cstdint>

// Creates the default pool, starts it with a capacity of twice the processor count plus 64 and
// puts it into the default slot. The result of its Start; -1 when a pool of this function is
// installed already or none can be made (the slot is not touched then).
int16_t OrvYBeginDefaultThreadService();
// Stops the pool that OrvYBeginDefaultThreadService installed (queued jobs are taken back, their
// waiters learn "not run") and empties the default slot. The result of Stop; -1 when there is none.
int16_t OrvYEndDefaultThreadService();

// Creates the shell pool (OrvYThreadServiceWithWindowsShell), named "ThreadService
// w/Shell[ThreadPool]", and starts it with the known processor count (OrvYGetKnownProcessorCount:
// -1 before the count was first asked, which gives the default capacity). The pool goes into the
// shell-capable slot when that slot is empty. The result of its Start; -1 when a shell pool exists
// already or none can be made.
int16_t OrvYBeginShellThreadService();
// Stops and releases the shell pool and empties the shell-capable slot. The result of Stop; -1
// when there is no shell pool.
int16_t OrvYEndShellThreadService();
