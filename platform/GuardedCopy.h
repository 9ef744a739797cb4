// A memory copy that survives a page of a mapped file that cannot be read (the file was truncated
// or its device failed): the kernel's SIGBUS is turned into the Windows in-page error code.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

namespace platform {

// Copies `bytes` bytes. Answers 0, or EXCEPTION_IN_PAGE_ERROR when a page of the source or the
// destination could not be brought in; the destination is then partly written. Other faults are
// not caught.
DWORD GuardedMemCopy(void* destination, const void* source, size_t bytes);

}  // namespace platform
