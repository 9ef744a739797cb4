#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferChar.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <memory>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.cpp";

constexpr const char* kReportTitle = "OrvYPerformanceProfiler::WriteReport() : パフォーマンスプロファイル結果";

}  // namespace

OrvYPerformanceProfiler::OrvYPerformanceProfiler(const char* name) : m_pszName(name) {}

OrvYPerformanceProfiler::~OrvYPerformanceProfiler() {
  // Remove checks the membership under the list lock; an unsampled profiler was never listed.
  if (GetList() != nullptr) GetProfilerList().Remove(this);
}

OrvZListPtrMT<OrvYPerformanceProfiler>& OrvYPerformanceProfiler::GetProfilerList() {
  static OrvZListPtrMT<OrvYPerformanceProfiler>* const list = new OrvZListPtrMT<OrvYPerformanceProfiler>;
  return *list;
}

void OrvYPerformanceProfiler::SetProfiling(bool on) { OrvYSetPerformanceProfiling(on ? 1 : 0); }

void OrvYPerformanceProfiler::FormatLine(OrvZString& out) {
  // A snapshot per lock, so that a line never mixes half-updated fields of one group.
  int64_t total, maximum, minimum, tagTotal, frequency;
  int32_t count, tagOfMaximum, tagOfMinimum;
  {
    OrvZSemaphoreXLocker locker(&m_sampleLock, __LINE__, kSourceFile);
    total = m_llTotal;
    maximum = m_llMaximum;
    minimum = m_llMinimum;
    count = m_lCount;
    tagTotal = m_llTagTotal;
    tagOfMaximum = m_lTagOfMaximum;
    tagOfMinimum = m_lTagOfMinimum;
    frequency = m_llFrequency;
  }
  int64_t intervalTotal;
  int32_t intervalCount;
  {
    OrvZSemaphoreXLocker locker(&m_lapLock, __LINE__, kSourceFile);
    intervalTotal = m_llIntervalTotal;
    intervalCount = m_lIntervalCount;
  }

  const double ticksPerSecond = static_cast<double>(frequency > 0 ? frequency : OrvYGetCachedPerformanceFrequency());
  const double ms = 1000.0 / ticksPerSecond;     // one tick in milliseconds
  const double us = 1000000.0 / ticksPerSecond;  // one tick in microseconds
  const double interval =
      intervalCount != 0 ? static_cast<double>(intervalTotal) * us / static_cast<double>(intervalCount) : -1.0;
  const char* name = m_pszName != nullptr ? m_pszName : "(NULL)";
  const double totalMs = static_cast<double>(total) * ms;
  const double resolutionMs = static_cast<double>(count) * ms;
  const double average = static_cast<double>(total) * us / static_cast<double>(count);
  const double minimumUs = static_cast<double>(minimum) * us;
  const double maximumUs = static_cast<double>(maximum) * us;
  if (tagTotal <= 0) {
    out.Format(
        "%s\t合計=%.0fm(Δ+%.2fm) 平均=%.1fμ(Δ+%.2fμ) 最小=%.1fμ 最大=%.1fμ (計測回数=%d回) 呼び出し間隔=%.1fμ\r\n",
        name, totalMs, resolutionMs, average, us, minimumUs, maximumUs, count, interval);
  } else {
    out.Format(
        "%s\t合計=%.0fm(Δ+%.2fm) 平均=%.1fμ(Δ+%.2fμ) 最小=%.1fμ 最大=%.1fμ (計測回数=%d回) 呼び出し間隔=%.1fμ "
        "１ループ平均=%.6fμ (計測ループ回数=%dx1024回) 最小時間のループ回数=%d 最大時間のループ回数=%d\r\n",
        name, totalMs, resolutionMs, average, us, minimumUs, maximumUs, count, interval,
        static_cast<double>(total) * us / static_cast<double>(tagTotal), static_cast<int32_t>(tagTotal / 1024),
        tagOfMinimum, tagOfMaximum);
  }
}

int32_t OrvYPerformanceProfiler::FormatReport(OrvZBufferChar* out) {
  if (out == nullptr) return -1;
  out->Set("");
  OrvZListPtrMT<OrvYPerformanceProfiler>& list = GetProfilerList();
  int32_t lines = 0;
  OrvZString line;
  for (int32_t i = 0;; ++i) {
    OrvYPerformanceProfiler* profiler = list.GetAt(i);
    if (profiler == nullptr) break;
    {
      OrvZSemaphoreXLocker locker(&profiler->m_sampleLock, __LINE__, kSourceFile);
      if (profiler->m_lCount <= 0) continue;
    }
    profiler->FormatLine(line);
    out->Append(line.GetString());
    ++lines;
  }
  return lines;
}

int32_t OrvYPerformanceProfiler::WriteReport(OrvZStorage* storage) {
  if (storage == nullptr) return -1;
  OrvZBufferChar report;
  const int32_t lines = FormatReport(&report);
  if (lines <= 0) return lines;
  // As in the other reports of the library, a title that could not be written alone does not fail
  // the report; the lines decide.
  storage->WriteLine(kReportTitle);
  const int status = storage->WriteText(report.Get());
  if ((status & 0xFFFF) != 0) return -1;
  return lines;
}

int32_t OrvYPerformanceProfiler::WriteReport(const OrvYPathSpecA& path) {
  if (!path.IsValid()) return -1;
  std::unique_ptr<OrvZStorage> storage(path.NewStorageFile());
  auto* file = dynamic_cast<OrvZFile4html*>(storage.get());
  if (file == nullptr) return -1;
  OrvZBufferChar probe;
  if (FormatReport(&probe) <= 0) return 0;  // nothing measured: no file
  if (file->CreateOpen(OrvZFile4html::MODE_WRITE) != 0) return -1;
  const int32_t lines = WriteReport(storage.get());
  file->Close();
  return lines;
}
