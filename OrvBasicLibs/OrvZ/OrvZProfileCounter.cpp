#include "OrvBasicLibs/OrvZ/OrvZProfileCounter.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

namespace {

constexpr const char* kReportTitle = "OrvZProfileCounter::WriteReport() : プロファイルカウンタ結果";

double Percent(uint64_t count, uint32_t total) {
  return static_cast<double>(count) * 100.0 / static_cast<double>(total);
}

}  // namespace

OrvZProfileCounter::OrvZProfileCounter(const char* name) : m_pszName(name) {}

OrvZProfileCounter::~OrvZProfileCounter() {
  if (GetList() != nullptr) GetCounterList().Remove(this);
}

OrvZListPtrMT<OrvZProfileCounter>& OrvZProfileCounter::GetCounterList() {
  static OrvZListPtrMT<OrvZProfileCounter>* const list = new OrvZListPtrMT<OrvZProfileCounter>;
  return *list;
}

int32_t OrvZProfileCounter::GetReport(OrvZStringEx2* out) {
  if (out == nullptr) return -1;
  *out = "";
  OrvZListPtrMT<OrvZProfileCounter>& list = GetCounterList();
  int32_t written = 0;
  OrvZStringEx2 work;
  for (int32_t i = 0;; ++i) {
    const OrvZProfileCounter* counter = list.GetAt(i);
    if (counter == nullptr) break;
    const uint32_t total = counter->m_ulTotal;
    if (total == 0) continue;
    work.Format("%s\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t%8u\t100.000\r\n",
                counter->m_pszName != nullptr ? counter->m_pszName : "(NULL)", total);
    // 64 bits, so that pass counts whose sum passes 2^32 cannot wrap below the total.
    uint64_t sum = 0;
    for (int32_t pass = 0; pass < PASS_COUNT; ++pass) {
      const uint32_t count = counter->m_ulPass[pass];
      if (count == 0) continue;
      work.AppendFormat("\tPass#%03d\t%8u\t%7.3f\r\n", pass, count, Percent(count, total));
      sum += count;
    }
    if (counter->m_ulOutOfRange != 0) {
      work.AppendFormat("\t範囲外\t%8u\t%7.3f\r\n", counter->m_ulOutOfRange, Percent(counter->m_ulOutOfRange, total));
      sum += counter->m_ulOutOfRange;
    }
    if (sum < total) {
      const uint32_t others = total - static_cast<uint32_t>(sum);
      work.AppendFormat("\tそれ以外\t%8u\t%7.3f\r\n", others, Percent(others, total));
    }
    out->AppendFormat("%s", work.GetString());
    ++written;
  }
  return written;
}

bool OrvZProfileCounter::HasCounts() {
  OrvZListPtrMT<OrvZProfileCounter>& list = GetCounterList();
  for (int32_t i = 0;; ++i) {
    const OrvZProfileCounter* counter = list.GetAt(i);
    if (counter == nullptr) return false;
    if (counter->m_ulTotal != 0) return true;
  }
}

int32_t OrvZProfileCounter::WriteReport(OrvZStorage* storage) {
  if (storage == nullptr) return -1;
  OrvZStringEx2 report;
  const int32_t written = GetReport(&report);
  if (written <= 0) return written;
  // Only the report text decides the result; a title alone that failed is not looked at.
  storage->WriteLine(kReportTitle);
  const int status = storage->WriteText(report.GetString());
  if ((status & 0xFFFF) != 0) return -1;
  return written;
}
