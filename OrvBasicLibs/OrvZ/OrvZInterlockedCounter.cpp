#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <algorithm>

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZInterlockedCounter";
}

OrvZInterlockedCounter& OrvZInterlockedCounter::Add(int64_t size) {
  OrvZSemaphoreXLocker locker(&m_lock, 114, kSourceFile);
  m_figures.currentSize += size;
  m_figures.peakSize = std::max(m_figures.peakSize, m_figures.currentSize);
  m_figures.currentCount += 1;
  m_figures.peakCount = std::max(m_figures.peakCount, m_figures.currentCount);
  m_figures.countTotal += m_figures.currentCount;
  m_figures.addCount += 1;
  return *this;
}

OrvZInterlockedCounter& OrvZInterlockedCounter::Sub(int64_t size) {
  OrvZSemaphoreXLocker locker(&m_lock, 124, kSourceFile);
  m_figures.currentCount -= 1;
  m_figures.currentSize -= size;
  return *this;
}

OrvZInterlockedCounter::Figures OrvZInterlockedCounter::Get() {
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kSourceFile);
  return m_figures;
}

// The two process-wide counters are never destroyed: buffers and shared objects in static objects
// still count while other static objects are torn down at exit.
OrvZInterlockedCounter& OrvZBufferMemCounter() {
  static OrvZInterlockedCounter* const counter = new OrvZInterlockedCounter;
  return *counter;
}

OrvZInterlockedCounter& OrvZObjContentsMemCounter() {
  static OrvZInterlockedCounter* const counter = new OrvZInterlockedCounter;
  return *counter;
}
