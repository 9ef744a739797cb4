#include "platform/MultimediaTimer.h"

#include <map>
#include <mutex>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

struct Requests {
  std::mutex mutex;
  std::map<UINT, int> counts;  // guarded by mutex
};

// Never destroyed: periods may still be ended while static objects go away at exit.
Requests& TheRequests() {
  static Requests* const requests = new Requests;
  return *requests;
}

}  // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
  if (caps == nullptr || size != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) {
  if (period < kPeriodMin || period > kPeriodMax) return TIMERR_NOCANDO;
  Requests& requests = TheRequests();
  std::lock_guard<std::mutex> lock(requests.mutex);
  ++requests.counts[period];
  return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
  Requests& requests = TheRequests();
  std::lock_guard<std::mutex> lock(requests.mutex);
  auto it = requests.counts.find(period);
  if (it == requests.counts.end()) return TIMERR_NOCANDO;
  if (--it->second == 0) requests.counts.erase(it);
  return TIMERR_NOERROR;
}

namespace platform {
int TimerPeriodRequests(UINT period) {
  Requests& requests = TheRequests();
  std::lock_guard<std::mutex> lock(requests.mutex);
  auto it = requests.counts.find(period);
  return it == requests.counts.end() ? 0 : it->second;
}
}  // namespace platform
