// The stage timer: a record on the stack of a measured engine stage, opened at the stage's start
// and closed by its destructor, so that a stage left by an exception is measured too.
//
// It measures only while the process-wide profiling switch is on at the stage's start; otherwise
// it costs one flag read and its end does nothing, not even a counter read. While measuring, it
// records a lap at the start (so the profiler learns how often the stage starts) and feeds the
// elapsed counter ticks to the stage's profiler at the end: as a tagged sample when the stage set
// a positive tag (for example the number of pixels it handled), otherwise as a plain one. With a
// trace name it also traces the elapsed time as "<name>\t<n> us\n".
//
// Usage: a function-local static OrvYPerformanceProfiler named after the stage (constructed once,
// thread-safely, on the stage's first run) and an OrvYPerformanceScope over it.
#pragma once

#include <cstdint>

class OrvYPerformanceProfiler;

class OrvYPerformanceScope {
 public:
  // Starts measuring for `profiler` when the switch is on (a null profiler measures nothing but
  // the time for a trace name set later).
  explicit OrvYPerformanceScope(OrvYPerformanceProfiler* profiler);
  // Adds the stage's sample and writes the trace line, when measuring was started.
  ~OrvYPerformanceScope();
  OrvYPerformanceScope(const OrvYPerformanceScope&) = delete;
  OrvYPerformanceScope& operator=(const OrvYPerformanceScope&) = delete;

  OrvYPerformanceProfiler* m_pProfiler;  // null when nothing is measured
  const char* m_pszTraceName = nullptr;  // set by a stage that wants its time traced
  int64_t m_llStart = 0;                 // performance-counter value at the start
  int32_t m_lTag = 0;                    // may be set by the stage before its end
  bool m_bStarted = false;               // the switch was on at the start and the time was taken
};
