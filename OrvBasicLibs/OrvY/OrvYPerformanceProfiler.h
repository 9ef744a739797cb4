// One named accumulator of timing samples: usually a function-local static object per measured
// engine step, named after the step, which the step feeds with performance-counter tick
// differences (see OrvYPerformanceScope). It counts the samples and keeps their total, smallest
// and largest value, optionally a tag per sample (a loop or pixel count, so that the report can
// give a time per loop), and the intervals between successive starts of the step (Lap).
//
// A profiler enters one process-wide locked list with its first sample and leaves it when it is
// destroyed, so the exit-time report (WriteReport) sees exactly the profilers that measured
// something. The list is never destroyed: static profilers leave it during exit in any order.
//
// Samples and laps come from any thread; each group of fields has its own lock, so a stage that
// runs on several worker threads at once can feed one profiler. Taking a sample is inline because
// it sits in the engine's inner loops.
//
// The extremes start from the first sample. Samples are 64-bit tick counts: on a counter of 1e9
// ticks per second a sample passes 2^31 after about 2.1 s, so 32-bit start values would never be
// replaced by long samples.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZListPtrMT.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cstdint>

class OrvZBufferChar;
class OrvYPathSpecA;
class OrvZStorage;
class OrvZString;

class OrvYPerformanceProfiler : public OrvZListElement {
 public:
  // A profiler without samples, not yet in the profiler list; `name` is kept as a pointer (null:
  // printed as "(NULL)").
  explicit OrvYPerformanceProfiler(const char* name);
  // Leaves the profiler list when the profiler is in it.
  ~OrvYPerformanceProfiler() override;
  OrvYPerformanceProfiler(const OrvYPerformanceProfiler&) = delete;
  OrvYPerformanceProfiler& operator=(const OrvYPerformanceProfiler&) = delete;

  // Counts one sample (ticks).
  void AddSample(int64_t value) {
    OrvZSemaphoreXLocker locker(&m_sampleLock, __LINE__, kHeaderFile);
    TakeSampleLocked(value, 0, false);
  }
  // Counts one sample with its tag: a new extreme keeps the tag, and the tag total grows by it.
  void AddSampleWithTag(int64_t value, int32_t tag) {
    OrvZSemaphoreXLocker locker(&m_sampleLock, __LINE__, kHeaderFile);
    TakeSampleLocked(value, tag, true);
  }
  // Adds the interval since the previous call (`now`: a performance-counter value); the first call
  // only remembers the time.
  void Lap(int64_t now) {
    OrvZSemaphoreXLocker locker(&m_lapLock, __LINE__, kHeaderFile);
    if (m_llPrevious != 0) {
      m_llIntervalTotal += now - m_llPrevious;
      m_lIntervalCount = Incremented(m_lIntervalCount);
    }
    m_llPrevious = now;
  }

  // Sets the process-wide profiling switch (the same one as OrvYSetPerformanceProfiling).
  static void SetProfiling(bool on);

  // Formats this profiler's report line (ended by "\r\n") into `out`. Times are given in
  // milliseconds ("m") and microseconds ("μ") at the profiler's frequency, or at the
  // performance-counter frequency when that is 0 or less.
  void FormatLine(OrvZString& out);
  // The report text: the lines of the listed profilers that have samples, in list order. Answers
  // the number of lines, -1 without `out`.
  static int32_t FormatReport(OrvZBufferChar* out);
  // Writes the report into `storage`: a title line, then the lines of FormatReport. Answers the
  // number of lines; 0 when no profiler has samples (nothing is written); -1 without a storage or
  // when the lines were not written completely.
  static int32_t WriteReport(OrvZStorage* storage);
  // Writes the report into the file of `path` ("ZRPRep10.log" at exit), created or truncated. 0
  // when no profiler has samples (the file is not touched); -1 when the path is not valid, no
  // storage could be made, the file could not be created or the lines were not written completely.
  static int32_t WriteReport(const OrvYPathSpecA& path);

  // The process-wide list of the profilers that have taken a sample. Walked by index; the report is
  // written when measuring has ended, since a profiler destroyed during a walk would be read after
  // it is gone.
  static OrvZListPtrMT<OrvYPerformanceProfiler>& GetProfilerList();

  // Read by the report; public like the other records of the library.
  const char* m_pszName;
  OrvZSemaphoreX m_sampleLock;  // guards the fields down to the frequency, and the registration
  int64_t m_llTotal = 0;
  int64_t m_llMaximum = -2147483648LL;  // until the first sample
  int64_t m_llMinimum = 2147483647LL;   // until the first sample
  int32_t m_lCount = 0;
  int64_t m_llTagTotal = 0;  // sum of the tags, each widened with its sign
  int32_t m_lTagOfMaximum = 0;
  int32_t m_lTagOfMinimum = 0;
  int64_t m_llFrequency = 0;  // ticks per second of the samples; 0 or less: the counter's
  OrvZSemaphoreX m_lapLock;   // guards the lap fields
  int64_t m_llPrevious = 0;   // counter value of the previous lap; 0: none yet
  int64_t m_llIntervalTotal = 0;
  int32_t m_lIntervalCount = 0;

 private:
  static constexpr const char* kHeaderFile = "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h";

  // A counter one higher, wrapping instead of overflowing.
  static int32_t Incremented(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); }

  // The sample itself, with the sample lock held. The first sample enters the profiler list and
  // sets both extremes; later ones replace an extreme only when they pass it (a tie keeps its tag).
  void TakeSampleLocked(int64_t value, int32_t tag, bool tagged) {
    if (GetList() == nullptr) {
      GetProfilerList().AddTail(this);
      m_llMaximum = value;
      m_llMinimum = value;
      if (tagged) {
        m_lTagOfMaximum = tag;
        m_lTagOfMinimum = tag;
      }
    } else {
      if (value > m_llMaximum) {
        m_llMaximum = value;
        if (tagged) m_lTagOfMaximum = tag;
      }
      if (value < m_llMinimum) {
        m_llMinimum = value;
        if (tagged) m_lTagOfMinimum = tag;
      }
    }
    m_lCount = Incremented(m_lCount);
    m_llTotal += value;
    if (tagged) m_llTagTotal += tag;
  }
};
