// The hook through which a buffer allocation that needed retries, or failed, is reported to the
// application. The application installs its callback at start-up and removes it at exit.
#pragma once

#include <atomic>
#include <cstdint>

using OrvZMemRetryCallbackFunc = void (*)(uint32_t retries, uint32_t bytes, bool failed);

// Null at start. A plain store installs or removes the callback.
extern std::atomic<OrvZMemRetryCallbackFunc> OrvZMemRetryCallback;

// Calls the installed callback on the calling thread; does nothing without one.
void OrvZMemRetryNotify(uint32_t retries, uint32_t bytes, bool failed);
