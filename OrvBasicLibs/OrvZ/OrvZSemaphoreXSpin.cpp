#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXSpin.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "platform/Clock.h"

void OrvZSemaphoreXSpin::Lock() {
  while (!Try(m_lWord)) {
    if (OrvZSemaphoreX::IsMultiProcessor()) {
      SwitchToThread();
    } else {
      Sleep(1);
    }
  }
}

void OrvZSemaphoreXSpin::Unlock() { m_lWord.exchange(0, std::memory_order_release); }

void OrvZSemaphoreXSpin::ErrorFunc4Lock(const std::atomic<int32_t>* /*word*/, int32_t /*value*/) {
  OrvZDebug::Assert(0, "OrvBasicLibs/OrvZ/OrvZSemaphoreX2", __LINE__,
                    "OrvZSemaphoreXSpin::ErrorFunc4Lock() メモリが破壊されています。", true, 0, nullptr,
                    "OrvZSemaphoreXSpin::ErrorFunc4Lock");
}
