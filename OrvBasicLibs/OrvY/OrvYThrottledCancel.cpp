#include "OrvBasicLibs/OrvY/OrvYThrottledCancel.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "platform/Clock.h"

bool OrvYIsCanceledThrottled(OrvYThrottledCancel* check) {
  if (check == nullptr || check->m_pProgress == nullptr) return false;
  if (check->m_lInterval == 0) {
    const bool stop = check->m_pProgress->IsCancel();
    if (stop) check->m_bCancelled = true;
    return stop;
  }
  LARGE_INTEGER now{0};
  QueryPerformanceCounter(&now);
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  const int64_t since =
      frequency > 0
          ? static_cast<int64_t>(static_cast<__int128>(now.QuadPart - check->m_llLastAsk) * 1000000 / frequency)
          : 0;
  if (since >= 0 && since < check->m_lInterval) return false;
  const bool stop = check->m_pProgress->IsCancel();
  if (stop) check->m_bCancelled = true;
  check->m_llLastAsk = now.QuadPart;
  return stop;
}
