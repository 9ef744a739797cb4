#include "OrvBasicLibs/OrvY/OrvYProgressTimerCanceller.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "platform/Clock.h"

OrvYProgressTimerCanceller::OrvYProgressTimerCanceller() = default;

OrvYProgressTimerCanceller::~OrvYProgressTimerCanceller() = default;

bool OrvYProgressTimerCanceller::IsCancel() {
  if (m_bCancelled) return true;
  if (m_llArmedTime == 0) return false;
  if (m_llTimeLimit > 0) {
    LARGE_INTEGER now{0};
    QueryPerformanceCounter(&now);
    const int64_t frequency = OrvYGetCachedPerformanceFrequency();
    const int64_t passed =
        frequency > 0 ? static_cast<int64_t>(static_cast<__int128>(now.QuadPart - m_llArmedTime) * 1000000 / frequency)
                      : 0;
    if (passed < m_llTimeLimit) return false;
  }
  m_bCancelled = true;
  return true;
}
