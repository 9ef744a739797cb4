#include "OrvBasicLibs/OrvZ/OrvZImageFileInitFlag.h"

#include <atomic>

namespace {

// A byte, as every module that starts the library may set it from its own start-up thread.
std::atomic<uint8_t> g_imageFileInitFlag{0};

}  // namespace

int16_t OrvZImageFileInitFlag() {
  uint8_t expected = 0;
  g_imageFileInitFlag.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
  return 0;
}

bool OrvZImageFileIsInitialized() { return g_imageFileInitFlag.load(std::memory_order_acquire) != 0; }
