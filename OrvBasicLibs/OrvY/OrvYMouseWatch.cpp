#include "OrvBasicLibs/OrvY/OrvYMouseWatch.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int64_t kRecentSpanUs = 200000;
constexpr int64_t kLeastSpanUs = 50000;
constexpr double kSpeedLimit = 200.0;
constexpr double kThresholdFactor = 0.8;
constexpr double kFastSpeed = 50.0;
constexpr double kSlowSpeed = 10.0;

int64_t Frequency() {
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  return frequency > 0 ? frequency : 1;
}

int64_t Microseconds(int64_t ticks) {
  return static_cast<int64_t>(static_cast<__int128>(ticks) * 1000000 / Frequency());
}

using Sample = OrvYMouseWatch::OrvYMouseWatchElm;

const Sample* SampleAt(OrvZListTemplate<Sample>& samples, int32_t index) { return samples.GetAt(index); }

}  // namespace

OrvYMouseWatch::OrvYMouseWatch(int32_t windowMs) : m_lWindowMs(windowMs) {}

OrvYMouseWatch::~OrvYMouseWatch() = default;

int32_t OrvYMouseWatch::AddPoint(int32_t x, int32_t y, const int64_t* timeStamp) {
  int64_t now;
  if (timeStamp != nullptr) {
    now = *timeStamp;
  } else {
    LARGE_INTEGER counter{0};
    QueryPerformanceCounter(&counter);
    now = counter.QuadPart;
  }
  Sample sample;
  sample.m_llTime = now;
  if (m_samples.GetCount() > 0) {
    const int64_t elapsed = Microseconds(now - m_llLastTime);
    // Two points in the same instant (or out of order) have no velocity to measure.
    if (elapsed > 0) {
      sample.m_dVelocityX = static_cast<double>(x - m_lLastX) * 1000000.0 / static_cast<double>(elapsed);
      sample.m_dVelocityY = static_cast<double>(y - m_lLastY) * 1000000.0 / static_cast<double>(elapsed);
    }
  }
  sample.m_dSpeed = std::sqrt(sample.m_dVelocityX * sample.m_dVelocityX + sample.m_dVelocityY * sample.m_dVelocityY);
  sample.m_lClass = sample.m_dSpeed > kFastSpeed ? CLASS_FAST : (sample.m_dSpeed < kSlowSpeed ? CLASS_SLOW : 0);
  m_samples.AddTail(sample);
  const int32_t result = Classify();
  m_llLastTime = now;
  m_lLastX = x;
  m_lLastY = y;
  while (m_samples.GetCount() > 0) {
    const Sample* oldest = SampleAt(m_samples, 0);
    const int64_t ageMs = (now - oldest->m_llTime) * 1000000 / Frequency() / 1000;
    if (ageMs <= m_lWindowMs) break;
    m_samples.RemoveHead();
  }
  return result;
}

int32_t OrvYMouseWatch::Classify() {
  const int32_t count = m_samples.GetCount();
  if (count == 0) return CLASS_UNDECIDED;
  const Sample* newest = SampleAt(m_samples, count - 1);
  int32_t common = 0;
  int32_t oldestTaking = count - 1;
  for (int32_t i = count - 1; i >= 0; --i) {
    const Sample* sample = SampleAt(m_samples, i);
    if (i != count - 1 && Microseconds(newest->m_llTime - sample->m_llTime) > kRecentSpanUs) break;
    oldestTaking = i;
    if (sample->m_lClass == 0) continue;
    if (common != 0 && common != sample->m_lClass) return CLASS_MIXED;
    common = sample->m_lClass;
  }
  if (common == 0) return CLASS_UNDECIDED;
  if (common != CLASS_SLOW) return common;
  if (Microseconds(newest->m_llTime - SampleAt(m_samples, oldestTaking)->m_llTime) < kLeastSpanUs) {
    return CLASS_UNDECIDED;
  }

  double top = 0.0;
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const double speed = SampleAt(m_samples, i)->m_dSpeed;
    top = std::max(top, speed);
    sum += speed;
  }
  const double twiceMean = 2.0 * sum / count;
  if (std::max(top, twiceMean) <= kSpeedLimit) return CLASS_SLOW;

  const double threshold = kThresholdFactor * std::min(top, twiceMean);
  std::vector<const Sample*> strokes;
  for (int32_t i = 0; i < count; ++i) {
    const Sample* sample = SampleAt(m_samples, i);
    if (Microseconds(newest->m_llTime - sample->m_llTime) <= kRecentSpanUs || sample->m_dSpeed <= threshold) continue;
    for (const Sample* earlier : strokes) {
      const double dot = sample->m_dVelocityX * earlier->m_dVelocityX + sample->m_dVelocityY * earlier->m_dVelocityY;
      if (dot < 0.0) return CLASS_SLOW_AFTER_BACK_AND_FORTH;
    }
    strokes.push_back(sample);
  }
  return CLASS_SLOW;
}
