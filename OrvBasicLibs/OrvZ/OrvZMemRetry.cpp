#include "OrvBasicLibs/OrvZ/OrvZMemRetry.h"

constinit std::atomic<OrvZMemRetryCallbackFunc> OrvZMemRetryCallback{nullptr};

void OrvZMemRetryNotify(uint32_t retries, uint32_t bytes, bool failed) {
  OrvZMemRetryCallbackFunc callback = OrvZMemRetryCallback.load(std::memory_order_acquire);
  if (callback != nullptr) callback(retries, bytes, failed);
}
