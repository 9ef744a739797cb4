// Thread identity and the processor-level primitives that spin loops use.
#pragma once

#include "platform/WinTypes.h"

#include <immintrin.h>

// Kernel id of the calling thread (never 0).
DWORD GetCurrentThreadId();

// Offers the rest of the time slice to another ready thread. Answers TRUE when the kernel reports
// that the thread was switched out, FALSE when nothing else ran.
BOOL SwitchToThread();

// The processor's spin-wait hint.
inline void YieldProcessor() { _mm_pause(); }

namespace platform {
inline void LoadFence() { _mm_lfence(); }
inline void StoreFence() { _mm_sfence(); }
}  // namespace platform
