// Keeps the recent mouse positions of one window and classifies the movement, so that a tool tip
// can tell when the mouse rests (slow or resting, possibly after a quick back-and-forth) from when
// it passes by.
//
// Every point becomes a sample with its velocity since the previous point and a class of its own
// (fast above 50 px/s, slow below 10 px/s, neither in between). Classify looks at the samples of
// the last 200 ms: one common class decides (fast, or slow once they span at least 50 ms), mixed
// classes give "mixed", and a slow movement after fast strokes in opposite directions (older than
// 200 ms, faster than 80 % of the smaller of the top speed and twice the mean speed) is told apart.
// Samples older than the window length are dropped. Used by one thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvYMouseWatch : public OrvZObjContents {
 public:
  // Movement classes.
  static constexpr int32_t CLASS_UNDECIDED = -1;
  static constexpr int32_t CLASS_MIXED = 0;
  static constexpr int32_t CLASS_SLOW = 1;
  static constexpr int32_t CLASS_FAST = 2;
  static constexpr int32_t CLASS_SLOW_AFTER_BACK_AND_FORTH = 3;

  struct OrvYMouseWatchElm {
    int64_t m_llTime = 0;       // performance-counter value
    double m_dVelocityX = 0.0;  // px/s
    double m_dVelocityY = 0.0;
    double m_dSpeed = 0.0;
    int32_t m_lClass = 0;  // 2 fast, 1 slow, 0 neither
  };

  explicit OrvYMouseWatch(int32_t windowMs);
  ~OrvYMouseWatch() override;

  // Adds the position (x, y) seen at `timeStamp` (a performance-counter value; null: now) and
  // answers the movement class, then drops the samples older than the window.
  int32_t AddPoint(int32_t x, int32_t y, const int64_t* timeStamp = nullptr);
  // The movement class of the samples kept (-1 without samples).
  int32_t Classify();

  OrvZListTemplate<OrvYMouseWatchElm> m_samples;  // oldest first
  int32_t m_lWindowMs;
  int64_t m_llLastTime = 0;
  int32_t m_lLastX = 0;
  int32_t m_lLastY = 0;
};
