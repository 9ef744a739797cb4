// Named pass counters with a histogram: a counter counts how often something happened (its total)
// and in which pass (0 to 63) or out of that range, so that a developer can see how work spreads
// over the passes of an iterative algorithm. The registered counters form one process-wide locked
// list, and the library writes them all as a text report; the application does so at exit when
// any counter has counts.
//
// The list does not own the counters: whoever registers one (AddTail to GetCounterList) keeps it,
// and a counter leaves the list when it is destroyed, so a walk never meets a dead entry. The list
// itself is never destroyed, since static counters may be destroyed after it during exit.
//
// The counts are plain fields: their owner updates them, and the report reads them when counting
// has ended.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZListPtrMT.h"

#include <cstdint>

class OrvZStorage;
class OrvZStringEx2;

class OrvZProfileCounter : public OrvZListElement {
 public:
  static constexpr int32_t PASS_COUNT = 64;

  // A counter with no counts, not registered; `name` is kept as a pointer (null: "(NULL)").
  explicit OrvZProfileCounter(const char* name);
  // Leaves the counter list when the counter is in it.
  ~OrvZProfileCounter() override;
  OrvZProfileCounter(const OrvZProfileCounter&) = delete;
  OrvZProfileCounter& operator=(const OrvZProfileCounter&) = delete;

  // The report text of every registered counter with a non-zero total, in list order: a header
  // with the name and the total, a row per pass with counts, a row for the out-of-range count and
  // a row for the rest of the total. Answers the number of counters written, -1 without `out`.
  static int32_t GetReport(OrvZStringEx2* out);
  // Whether some registered counter has a non-zero total.
  static bool HasCounts();
  // Writes a title line and the report into `storage` when at least one counter has counts;
  // otherwise writes nothing. Answers the number of counters written, or -1 without a storage or
  // when the report text could not be written.
  static int32_t WriteReport(OrvZStorage* storage);

  // The process-wide list of registered counters.
  static OrvZListPtrMT<OrvZProfileCounter>& GetCounterList();

  const char* m_pszName;
  uint32_t m_ulTotal = 0;
  uint32_t m_ulOutOfRange = 0;  // counts of passes outside 0 to 63
  uint32_t m_ulPass[PASS_COUNT] = {};
};
